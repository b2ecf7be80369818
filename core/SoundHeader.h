#pragma once
// Tells whether a file starts as a sound file the encoder reads: a RIFF, RIFX or RF64 WAVE
// header or a FORM header of AIFF or AIFC. The encoder takes any other bytes as raw sound.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class SoundContainer { Riff, Rifx, Rf64, Aiff };

// The bytes at the start of a file that name its container and its form.
inline constexpr std::size_t kSoundHeaderBytes = 12;

// Nothing for fewer than kSoundHeaderBytes bytes or for any other container.
std::optional<SoundContainer> SoundContainerOf(std::string_view header);

// False also when the path cannot be read or is no regular file; never blocks on a FIFO.
bool StartsWithSoundHeader(const std::string& path);
