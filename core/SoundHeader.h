#pragma once
// Tells whether a file starts as a sound file the encoder reads: a RIFF, RIFX or RF64 WAVE
// header or a FORM header of AIFF or AIFC. The encoder takes any other bytes as raw sound.

#include <string>

// False also when the path cannot be read or is no regular file; never blocks on a FIFO.
bool StartsWithSoundHeader(const std::string& path);
