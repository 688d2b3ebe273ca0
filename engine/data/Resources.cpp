/*
 * Confines whole-file operations to one root folder and finds named resources by trying
 * extensions. Each DataFolder operation first turns its path into a full one through Resolve, and
 * those that change something then check the writable flag before touching the disk. The file
 * system calls take an error_code, so their failures become logged false results instead of
 * exceptions. Resources builds its paths in Find, and the loaders pass the result on to the file
 * reader or the content loader.
 */
#include "engine/data/Resources.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/ContentContext.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Device.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Lets a caller log and fail in a single return statement.
bool Refuse(const std::string& what) {
    Log::Error(what);
    return false;
}

bool WriteAll(const std::string& full, std::string_view data) {
    std::error_code ec;
    // The error is not looked at here: if the folder is still missing, opening the file below
    // fails and reports it.
    fs::create_directories(fs::path(full).parent_path(), ec);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

// Resource names stay below resources/: no absolute names, no ".." segments.
bool ValidName(std::string_view name) {
    // Backslashes are refused because outside Windows fs::path treats them as ordinary characters,
    // so the segment check below would not see the ".." in "a\..\b". That check compares whole
    // segments, so "a..b" is allowed.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

}  // namespace

// The root is made absolute once, so a later change of the working directory does not move it.
// Trailing slashes are removed because Resolve removes them too and DeleteDirectory compares the
// two strings; a root of "/" keeps its slash.
DataFolder::DataFolder(std::string root, bool writable)
    : root_(fs::absolute(fs::path(std::move(root))).lexically_normal().string()), writable_(writable) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

DataFolder DataFolder::App() {
    return DataFolder(Application::DataPath(), false);
}

DataFolder DataFolder::Persistent() {
    return DataFolder(Application::PersistentDataPath(), true);
}

// Works on the path text alone, so the target need not exist. With root /data/game,
// "saves/../a.txt" becomes /data/game/a.txt and passes, while "../x" becomes /data/x, whose
// relative form starts with ".." and is refused. The root itself passes as ".".
std::optional<std::string> DataFolder::Resolve(std::string_view path) const {
    const fs::path p(path);
    const fs::path full = (p.is_absolute() ? p : fs::path(root_) / p).lexically_normal();
    const fs::path rel = full.lexically_relative(root_);
    if (rel.empty() || *rel.begin() == "..") {
        Log::Error("path \"" + std::string(path) + "\" is outside " + root_);
        return std::nullopt;
    }
    // Without this, "saves/" would keep its slash, and parent_path would then return the folder
    // itself instead of its parent.
    std::string s = full.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// Callers test the result of Resolve first, so a path outside the root logs one message and not a
// second about being read-only.
bool DataFolder::CheckWritable(std::string_view path) const {
    if (writable_) return true;
    return Refuse("cannot change \"" + std::string(path) + "\": " + root_ + " is read-only");
}

std::optional<std::string> DataFolder::ReadText(std::string_view path) const {
    std::optional<std::string> full = Resolve(path);
    if (!full) return std::nullopt;
    return ReadWholeFile(*full);
}

std::optional<std::vector<uint8_t>> DataFolder::ReadBytes(std::string_view path) const {
    std::optional<std::string> text = ReadText(path);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

bool DataFolder::WriteText(std::string_view path, std::string_view text) const {
    std::optional<std::string> full = Resolve(path);
    if (!full || !CheckWritable(path)) return false;
    if (!WriteAll(*full, text)) return Refuse("cannot write " + *full);
    return true;
}

bool DataFolder::WriteBytes(std::string_view path, const std::vector<uint8_t>& bytes) const {
    // The bytes are viewed in place, and the explicit length lets zero bytes through.
    return WriteText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool DataFolder::Exists(std::string_view path) const {
    std::optional<std::string> full = Resolve(path);
    std::error_code ec;
    // An error while checking counts as not existing.
    return full && fs::exists(*full, ec);
}

bool DataFolder::DeleteFile(std::string_view path) const {
    std::optional<std::string> full = Resolve(path);
    if (!full || !CheckWritable(path)) return false;
    std::error_code ec;
    // fs::remove would also delete an empty folder, so anything but a regular file is turned away
    // first.
    if (!fs::is_regular_file(*full, ec)) return Refuse("no file " + *full + " to delete");
    if (!fs::remove(*full, ec)) return Refuse("cannot delete " + *full + ": " + ec.message());
    return true;
}

bool DataFolder::DeleteDirectory(std::string_view path) const {
    std::optional<std::string> full = Resolve(path);
    if (!full || !CheckWritable(path)) return false;
    std::error_code ec;
    // Resolve accepts the root itself, for example as ".", so it has to be excluded here.
    if (*full == root_) return Refuse("the data folder itself cannot be deleted");
    if (!fs::is_directory(*full, ec)) return Refuse("no folder " + *full + " to delete");
    fs::remove_all(*full, ec);
    // remove_all returns a count, so the error code decides success. After a failure, part of the
    // folder may already be gone.
    if (ec) return Refuse("cannot delete " + *full + ": " + ec.message());
    return true;
}

bool DataFolder::Rename(std::string_view from, std::string_view to) const {
    std::optional<std::string> a = Resolve(from);
    std::optional<std::string> b = Resolve(to);
    // One check covers both paths, since both lie under the same root and share its writable flag.
    if (!a || !b || !CheckWritable(from)) return false;
    std::error_code ec;
    fs::create_directories(fs::path(*b).parent_path(), ec);
    fs::rename(*a, *b, ec);
    if (ec) return Refuse("cannot rename " + *a + " to " + *b + ": " + ec.message());
    return true;
}

bool DataFolder::CopyFile(std::string_view from, std::string_view to, bool overwrite) const {
    std::optional<std::string> a = Resolve(from);
    std::optional<std::string> b = Resolve(to);
    // The source is only read, so the check names the target.
    if (!a || !b || !CheckWritable(to)) return false;
    std::error_code ec;
    if (!fs::is_regular_file(*a, ec)) return Refuse("no file " + *a + " to copy");
    if (!overwrite && fs::exists(*b, ec)) return Refuse("cannot copy to " + *b + ": the file exists");
    fs::create_directories(fs::path(*b).parent_path(), ec);
    // Without the overwrite option copy_file itself fails on an existing target, which also covers
    // a file created after the check above.
    fs::copy_file(*a, *b, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
    if (ec) return Refuse("cannot copy " + *a + " to " + *b + ": " + ec.message());
    return true;
}

bool DataFolder::CopyDirectory(std::string_view from, std::string_view to) const {
    std::optional<std::string> a = Resolve(from);
    std::optional<std::string> b = Resolve(to);
    if (!a || !b || !CheckWritable(to)) return false;
    std::error_code ec;
    if (!fs::is_directory(*a, ec)) return Refuse("no folder " + *a + " to copy");
    fs::create_directories(*b, ec);
    // Copies the contents, not the folder itself: a/x.txt copied from "a" to "b" becomes b/x.txt.
    // Files that exist only in the target stay, so the two folders are merged.
    fs::copy(*a, *b, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return Refuse("cannot copy " + *a + " to " + *b + ": " + ec.message());
    return true;
}

// The order of the extensions is their priority: the first that exists wins. A name that matches
// nothing returns empty without a log entry, leaving it to the caller; LoadTemplate logs it,
// LoadText does not.
std::optional<std::string> Resources::Find(std::string_view name,
                                           std::initializer_list<std::string_view> extensions) {
    if (!ValidName(name)) {
        Log::Error("resource name \"" + std::string(name) + "\" must stay below resources/");
        return std::nullopt;
    }
    for (std::string_view ext : extensions) {
        std::string path = "resources/" + std::string(name) + std::string(ext);
        std::error_code ec;
        if (fs::is_regular_file(Assets::FullPath(path), ec)) return path;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::optional<std::string> path = Find(name, {".json", ".txt"});
    if (!path) return std::nullopt;
    return ReadWholeFile(Assets::FullPath(*path));
}

GameObject* Resources::LoadTemplate(std::string_view name) {
    std::optional<std::string> path = Find(name, {".json"});
    if (!path) {
        Log::Error("no template resource \"" + std::string(name) + "\"");
        return nullptr;
    }
    return ContentLoader::LoadTemplate(*path);
}

}  // namespace engine
