#pragma once
// Owns an open folder listing and closes it when it goes; what is read from it is the holder's.

#include <dirent.h>

#include <memory>
#include <string>

struct FolderCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

using OpenFolder = std::unique_ptr<DIR, FolderCloser>;

// Empty when the folder cannot be opened.
inline OpenFolder OpenFolderAt(const std::string& path) {
    return OpenFolder(opendir(path.c_str()));
}
