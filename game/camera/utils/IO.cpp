/*
 * Wraps std::filesystem and the file streams so that a failed file operation comes back as false
 * or an empty optional. Writes and single file copies first go through EnsureParent, so a target
 * in a new folder works. The filesystem calls take an error_code, which keeps them from throwing
 * on a missing path or a refused access. The name helpers turn backslashes into slashes before
 * they split a path.
 */
#include "game/camera/utils/IO.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"

namespace DunorGame::CameraSystem {

namespace fs = std::filesystem;

namespace {
// Checks ec and not the result of create_directories, which is also false when the folder already
// exists. A bare file name has no parent and succeeds.
bool EnsureParent(const std::string& path) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    return !ec;
}
}  // namespace

// Binary mode keeps line endings as stored. An existing empty file gives an empty string, which
// differs from nullopt.
std::optional<std::string> IO::ReadTextFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IO::WriteTextFile(const std::string& path, std::string_view text) {
    // The result can be ignored: without the folder the open below fails, and that is logged.
    EnsureParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Tested after the write, so one check covers a failed open and a failed write.
    if (!out) {
        engine::Log::Error("IO: cannot write " + path);
        return false;
    }
    return true;
}

bool IO::WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    EnsureParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        engine::Log::Error("IO: cannot write " + path);
        return false;
    }
    return true;
}

bool IO::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The file test matters because fs::remove would also delete an empty folder.
bool IO::DeleteFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec) && fs::remove(path, ec);
}

bool IO::DeleteDir(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return false;
    fs::remove_all(path, ec);
    return !ec;
}

bool IO::RenameFile(const std::string& path, const std::string& newName) {
    std::error_code ec;
    const std::string folder = ConvertFileSeparators(fs::path(path).parent_path().string());
    // "data/a.json" with "b.json" becomes "data/b.json". Without a folder the name stands alone,
    // since a leading "/" would point at the root.
    fs::rename(path, folder.empty() ? newName : folder + "/" + newName, ec);
    return !ec;
}

bool IO::CopyFile(const std::string& source, const std::string& destination, bool overwrite) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return false;
    EnsureParent(destination);
    const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    return fs::copy_file(source, destination, options, ec) && !ec;
}

bool IO::CopyDirs(const std::string& source, const std::string& destination) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return false;
    fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::directories_only, ec);
    return !ec;
}

bool IO::CopyAll(const std::string& source, const std::string& destination) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) return false;
    // fs::copy creates just the last folder of the destination, so missing ones above it are made
    // here.
    fs::create_directories(destination, ec);
    fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::string IO::GetFileName(const std::string& path) {
    return fs::path(ConvertFileSeparators(path)).filename().string();
}

// Drops the last extension only: "a/b.tar.gz" gives "b.tar".
std::string IO::GetFileNameWithoutExtension(const std::string& path) {
    return fs::path(ConvertFileSeparators(path)).stem().string();
}

std::string IO::GetExtension(const std::string& path) {
    std::string ext = fs::path(ConvertFileSeparators(path)).extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Needed where fs::path does not take a backslash as a separator.
std::string IO::ConvertFileSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace DunorGame::CameraSystem
