/*
 * Builds an ext4 image by running truncate, mkfs.ext4 and mount in turn, and lazily unmounts it
 * when the object goes. In between, a filler file is resized to set the free space, which is
 * measured through statvfs.
 */
#include "Ext4Image.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

constexpr const char* kImageSize = "8M";

// True only for a normal exit with status 0. The argv pointers reach into the by-value words,
// which outlive the wait.
bool Run(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// f_bavail leaves out the reserved blocks, though root can still write into them. A failed statvfs
// reads as 0 free.
std::uint64_t FreeBytes(const std::string& path) {
    struct statvfs info;
    return statvfs(path.c_str(), &info) == 0
               ? static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize
               : 0;
}

}  // namespace

// Blocks of 1 KiB, so the free space can be set finely.
Ext4Image::Ext4Image(const std::string& image, std::string mountPoint, int reservedPercent)
    : mountPoint_(std::move(mountPoint)) {
    std::filesystem::create_directories(mountPoint_);
    // The first failing step ends the chain, and the destructor then unmounts nothing.
    mounted_ = Run({"truncate", "-s", kImageSize, image}) &&
               Run({"mkfs.ext4", "-q", "-F", "-b", "1024", "-m", std::to_string(reservedPercent),
                    image}) &&
               Run({"mount", "-o", "loop", image, mountPoint_});
}

// Lazily, so that nothing a failed test left open keeps the image mounted.
Ext4Image::~Ext4Image() {
    if (mounted_) {
        Run({"umount", "-l", mountPoint_});
    }
}

std::uint64_t Ext4Image::LeaveFree(std::uint64_t bytes) {
    const std::string filler = mountPoint_ + "/filler";
    // The old filler goes before measuring, so repeated calls don't add up.
    std::filesystem::remove(filler);
    sync();
    const std::uint64_t free = FreeBytes(mountPoint_);
    if (free > bytes) {
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        posix_fallocate(fd, 0, static_cast<off_t>(free - bytes));
        close(fd);
    }
    return FreeBytes(mountPoint_);
}

std::vector<std::uint64_t> Ext4Image::FreeSizesAround(std::uint64_t bytes) {
    constexpr std::uint64_t kBlock = 1024;
    const std::uint64_t blocks = bytes / kBlock;
    std::vector<std::uint64_t> sizes;
    // For 10000 bytes, blocks is 9: sizes run from 5120 to 10240, then 74752. Starting at 0 for
    // small outputs keeps the unsigned subtraction from wrapping.
    for (std::uint64_t block = blocks > 4 ? blocks - 4 : 0; block <= blocks + 1; ++block) {
        sizes.push_back(block * kBlock);
    }
    sizes.push_back((blocks + 64) * kBlock);
    return sizes;
}
