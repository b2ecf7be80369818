/*
 * Makes file operations fail on demand through two scoped objects, a tmpfs mount and the kernel's
 * immutable flag. Each remembers whether its set-up worked, and its destructor undoes only what
 * did.
 */
#include "TmpfsMount.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

TmpfsMount::TmpfsMount(std::string path, const std::string& size)
    : path_(std::move(path)), size_("size=" + size) {
    std::filesystem::create_directories(path_);
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, size_.c_str()) == 0;
}

TmpfsMount::~TmpfsMount() {
    if (mounted_) {
        // Detaching succeeds even while something still holds a file open on the mount.
        umount2(path_.c_str(), MNT_DETACH);
    }
}

bool TmpfsMount::MakeReadOnly() {
    return mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, size_.c_str()) == 0;
}

ImmutableFile::ImmutableFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) {
    set_ = SetImmutable(true);
}

ImmutableFile::~ImmutableFile() {
    if (set_) {
        SetImmutable(false);
    }
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool ImmutableFile::SetImmutable(bool on) {
    int flags = 0;
    if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) {
        return false;
    }
    // Only the immutable bit changes; the file's other flags, read just before, are written back
    // as they were.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    return ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
}
