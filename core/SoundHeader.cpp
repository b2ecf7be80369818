#include "SoundHeader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace {

constexpr std::size_t kHeaderBytes = 12;

bool IsSoundHeader(std::string_view header) {
    const std::string_view container = header.substr(0, 4);
    const std::string_view form = header.substr(8, 4);
    if (container == "RIFF" || container == "RIFX" || container == "RF64") {
        return form == "WAVE";
    }
    return container == "FORM" && (form == "AIFF" || form == "AIFC");
}

bool ReadHeader(int fd, char (&header)[kHeaderBytes]) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    std::size_t got = 0;
    while (got < kHeaderBytes) {
        const ssize_t count = read(fd, header + got, kHeaderBytes - got);
        if (count <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

bool StartsWithSoundHeader(const std::string& path) {
    // Non-blocking, so that a FIFO at the name cannot hold the batch.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char header[kHeaderBytes];
    const bool found = ReadHeader(fd, header) && IsSoundHeader({header, kHeaderBytes});
    close(fd);
    return found;
}
