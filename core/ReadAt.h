#pragma once
// Reads a span of a file at an offset, going on after a signal interrupted the read. What the
// bytes mean is left to the caller.

#include <cstddef>
#include <cstdint>

// How many of the `length` bytes from `offset` were read: fewer at the end of the file or on a
// read error.
std::size_t ReadAt(int fd, void* into, std::size_t length, std::uint64_t offset);
