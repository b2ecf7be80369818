#include "BatchInputs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "LocalFileName.h"

namespace {

// As "make batch" names a folder's files; the search compares without case.
const char* const kFolderPattern = "*.WAV";

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

// Subfolders in name order, each followed by its own; a link to a folder is not followed, so
// that no tree is walked twice or forever.
void AddFolder(const std::string& folder, bool recursive, std::vector<std::string>& patterns) {
    patterns.push_back(Joined(folder, kFolderPattern));
    if (!recursive) {
        return;
    }
    std::vector<std::string> subfolders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_directory(error) && !entry.is_symlink(error)) {
            subfolders.push_back(entry.path().filename().string());
        }
    }
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& name : subfolders) {
        AddFolder(Joined(folder, name), recursive, patterns);
    }
}

bool IsPattern(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

}  // namespace

BatchInputs ReadBatchInputs(const QStringList& inputs, bool recursive) {
    BatchInputs read;
    for (const QString& input : inputs) {
        const std::string path = ToLocalFileName(input);
        if (IsFolder(path)) {
            AddFolder(path, recursive, read.patterns);
        } else if (Exists(path) || IsPattern(path)) {
            read.patterns.push_back(path);
        } else if (read.missing.isEmpty()) {
            read.missing = input;
        }
    }
    return read;
}
