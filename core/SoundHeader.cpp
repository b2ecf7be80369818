/*
 * Reads the first twelve bytes through a RegularFile and compares the container id in bytes 0 to 3
 * and the form in bytes 8 to 11; the four bytes between are ignored.
 */
#include "SoundHeader.h"

#include <unistd.h>

#include <string_view>

#include "RegularFile.h"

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
    std::size_t got = 0;
    while (got < kHeaderBytes) {
        const ssize_t count = read(fd, header + got, kHeaderBytes - got);
        // A count of 0 means the file ended early, so one shorter than twelve bytes is refused.
        if (count <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace

bool StartsWithSoundHeader(const std::string& path) {
    const RegularFile file(path);
    char header[kHeaderBytes];
    // The order matters: `header` is uninitialised until ReadHeader has filled it.
    return file.IsOpen() && ReadHeader(file.Fd(), header) && IsSoundHeader({header, kHeaderBytes});
}
