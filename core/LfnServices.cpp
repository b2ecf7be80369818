#include "LfnServices.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "WildcardMatch.h"

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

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
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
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

}  // namespace

void LfnServices::LfnFindFirst(const std::string& pattern, unsigned attributes,
                               TLfnFindData& findData) {
    const std::size_t slash = pattern.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    const std::string namePattern =
        slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    findData.matches.clear();
    findData.next = 0;
    if (!SnapshotMatches(folder, namePattern, (attributes & kDirectoryAttribute) != 0,
                         findData.matches)) {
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

void LfnServices::LfnRename(const std::string& oldName, const std::string& newName) {
    if (renameat2(AT_FDCWD, oldName.c_str(), AT_FDCWD, newName.c_str(), RENAME_NOREPLACE) == 0) {
        dosFailed_ = false;
        return;
    }
    // Some file systems refuse the no-replace flag; a hard link refuses an existing name too.
    dosFailed_ = errno != EINVAL || !RenameByLink(oldName, newName);
}

void LfnServices::LfnDelete(const std::string& name) {
    dosFailed_ = unlink(name.c_str()) != 0;
}

const std::string& LfnServices::LfnLongName(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                               &std::free);
    dosFailed_ = !resolved;
    if (resolved) {
        longNameBuffer_ = resolved.get();
    }
    return longNameBuffer_;
}
