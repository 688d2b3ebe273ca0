#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DunorGame::CameraSystem {

// Thin file operations on absolute paths, for the camera's data files.
class IO {
  public:
    // The whole text; nothing (not an empty text) when the file does not exist or cannot be read.
    static std::optional<std::string> ReadTextFile(const std::string& path);
    // Creates or overwrites; false (logged) on failure.
    static bool WriteTextFile(const std::string& path, std::string_view text);
    static bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool FileExists(const std::string& path);
    // True when the file existed.
    static bool DeleteFile(const std::string& path);
    static bool DeleteDir(const std::string& path);
    // New name in the same folder.
    static bool RenameFile(const std::string& path, const std::string& newName);
    // False when the source is missing, or the destination exists and overwrite is off.
    static bool CopyFile(const std::string& source, const std::string& destination, bool overwrite);
    // Recursive copies that create the target folders. CopyDirs copies the folder tree only.
    static bool CopyDirs(const std::string& source, const std::string& destination);
    static bool CopyAll(const std::string& source, const std::string& destination);
    static std::string GetFileName(const std::string& path);
    static std::string GetFileNameWithoutExtension(const std::string& path);
    // Lower case, with the dot (".json"); empty without one.
    static std::string GetExtension(const std::string& path);
    static std::string ConvertFileSeparators(std::string path);
};

}  // namespace DunorGame::CameraSystem
