#pragma once
// Tells whether an encoder's output is a whole MP3: layer III frames from the first byte after
// an ID3v2 tag to the end or to a closing ID3v1 tag, with a Xing/Info frame count that matches.
// Deciding what to do with a file that fails is left to the caller.

#include <span>
#include <string>

bool IsWholeMp3(std::span<const unsigned char> bytes);
// False also when the path cannot be read or is no regular file; never blocks on a FIFO.
bool IsWholeMp3File(const std::string& path);
