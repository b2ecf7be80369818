/*
 * Repeats pread until the span is filled, joining short reads and leaving the descriptor's file
 * position unmoved.
 */
#include "ReadAt.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

std::size_t ReadAt(int fd, void* into, std::size_t length, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(into);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = pread(fd, bytes + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // At the end of the file pread keeps returning 0, so retrying would never finish.
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}
