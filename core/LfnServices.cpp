#include "LfnServices.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "OpenFolder.h"
#include "WildcardMatch.h"

namespace {

bool IsDirectory(DIR* dir, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) {
        return entry.d_type == DT_DIR;
    }
    struct stat info;
    return fstatat(dirfd(dir), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// Reads the whole folder at once, so nothing that appears later joins the search and no
// search stays open.
bool SnapshotMatches(const std::string& folder, const std::string& namePattern, bool admitFolders,
                     std::vector<std::string>& matches) {
    const OpenFolder dir = OpenFolderAt(folder);
    if (!dir) {
        return false;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !WildcardMatch(namePattern, name)) {
            continue;
        }
        if (admitFolders || !IsDirectory(dir.get(), *entry)) {
            matches.emplace_back(name);
        }
    }
    std::sort(matches.begin(), matches.end());
    return true;
}

// A picked name is taken as it stands, even when it holds `*` or `?` or differs from another
// name only in letter case; false when no entry has exactly that name.
bool LiteralMatch(const std::string& folder, const std::string& name, bool admitFolders,
                  std::vector<std::string>& matches) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    const std::string path = folder + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        return false;
    }
    const bool isFolder = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (admitFolders || !isFolder) {
        matches.push_back(name);
    }
    return true;
}

bool RenameByLink(const std::string& oldName, const std::string& newName) {
    if (link(oldName.c_str(), newName.c_str()) != 0) {
        return false;
    }
    if (unlink(oldName.c_str()) != 0) {
        unlink(newName.c_str());
        return false;
    }
    return true;
}

// The system reports an existing name before a read-only or locked folder, so Exists means
// that something stands there.
CreateFailure CreateFailureOf(int error) {
    switch (error) {
        case EEXIST:
            return CreateFailure::Exists;
        case ENAMETOOLONG:
            return CreateFailure::NameTooLong;
        case EROFS:
            return CreateFailure::FolderReadOnly;
        case ENOENT:
        case ENOTDIR:
            return CreateFailure::FolderGone;
        default:
            return CreateFailure::FolderNotWritable;
    }
}

// Lexically: "." and ".." are taken off by name, without asking where a link leads. Empty when
// there is no path or no current folder.
std::string CleanAbsolutePath(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    std::filesystem::path absolute(path);
    if (!absolute.is_absolute()) {
        const std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
        if (!cwd) {
            return {};
        }
        absolute = std::filesystem::path(cwd.get()) / absolute;
    }
    std::string cleaned = absolute.lexically_normal().string();
    if (cleaned.size() > 1 && cleaned.back() == '/') {
        cleaned.pop_back();
    }
    return cleaned;
}

}  // namespace

void LfnServices::LfnFindFirst(const std::string& pattern, unsigned attributes,
                               TLfnFindData& findData) {
    const std::size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    const std::string namePattern =
        slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    findData.matches.clear();
    findData.next = 0;
    const bool admitFolders = (attributes & kDirectoryAttribute) != 0;
    if (!LiteralMatch(folder, namePattern, admitFolders, findData.matches) &&
        !SnapshotMatches(folder, namePattern, admitFolders, findData.matches)) {
        dosFailed_ = true;
        return;
    }
    LfnFindNext(findData);
}

void LfnServices::LfnFindNext(TLfnFindData& findData) {
    dosFailed_ = findData.next >= findData.matches.size();
    if (!dosFailed_) {
        findData.cFileName = findData.matches[findData.next++];
    }
}

CreateFailure LfnServices::LfnCreateNew(const std::string& name) {
    // Exclusive: whatever stands at the name (a file, a link, a folder) stays untouched.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    dosFailed_ = fd < 0;
    if (fd >= 0) {
        close(fd);
        return CreateFailure::None;
    }
    return CreateFailureOf(errno);
}

void LfnServices::LfnRename(const std::string& oldName, const std::string& newName) {
    if (renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0) {
        dosFailed_ = false;
        return;
    }
    // Some file systems refuse the no-replace flag; a hard link refuses an existing name too.
    dosFailed_ = errno != EINVAL || !RenameByLink(oldName, newName);
}

void LfnServices::LfnDelete(const std::string& name) {
    // A file its owner may not write is read-only to the user, and read-only files stay.
    struct stat info;
    dosFailed_ = lstat(name.c_str(), &info) != 0 || S_ISDIR(info.st_mode) ||
                 (info.st_mode & S_IWUSR) == 0 || unlink(name.c_str()) != 0;
}

void LfnServices::LfnDeleteEmpty(const std::string& name) {
    struct stat info;
    dosFailed_ = lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0 ||
                 unlink(name.c_str()) != 0;
}

bool LfnServices::LfnNoRoom(const std::string& path) const {
    // An encoder writes through a buffer of a few KiB; a write it could not finish leaves less
    // than that. What root may still use of the reserve does not count as room.
    constexpr std::uint64_t kWriteBytes = 64 * 1024;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct statvfs info;
    return statvfs(folder.c_str(), &info) == 0 &&
           static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize < kWriteBytes;
}

bool LfnServices::LfnNameTaken(const std::string& name) const {
    struct stat info;
    return lstat(name.c_str(), &info) == 0;
}

const std::string& LfnServices::LfnLongName(const std::string& path) {
    // Links stay as picked, so that outputs land beside what the user chose.
    const std::string cleaned = CleanAbsolutePath(path);
    struct stat info;
    dosFailed_ = cleaned.empty() || lstat(cleaned.c_str(), &info) != 0;
    if (!dosFailed_) {
        longNameBuffer_ = cleaned;
    }
    return longNameBuffer_;
}
