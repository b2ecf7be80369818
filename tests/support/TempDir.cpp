/*
 * Gives tests a scratch folder and lets them look at what is left in it. The constructor makes the
 * folder, File and Write work on paths inside it, and the destructor deletes the tree.
 * FolderContents walks any folder and has Description turn each entry into text, calling ReadFile
 * for regular files alone.
 */
#include "TempDir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ondrix-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and afterwards the
    // pattern holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const {
    return path_ + "/" + name;
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
    const std::string path = File(name);
    // The temporary stream closes at the end of this statement, so the content is flushed before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool Exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a dangling link still exists.
    return lstat(path.c_str(), &info) == 0;
}

namespace {

// Made rather than assigned: GCC 12 at -O2 takes the assignment of a one-character literal to a
// string for an overlapping copy (-Wrestrict).
std::string Description(const std::filesystem::directory_entry& entry) {
    // Links come first because is_directory and is_regular_file follow them and would describe the
    // target instead.
    if (entry.is_symlink()) {
        return "-> " + std::filesystem::read_symlink(entry.path()).string();
    }
    if (entry.is_directory()) {
        return "/";
    }
    if (entry.is_fifo()) {
        return "|";
    }
    if (!entry.is_regular_file()) {
        return "?";
    }
    return ReadFile(entry.path().string());
}

}  // namespace

std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        contents.emplace(entry.path().lexically_relative(folder).string(), Description(entry));
    }
    return contents;
}
