#pragma once
// Reads what the encoder recorded of itself in the LAME tag of an MP3's first frame. Finding the
// first frame and deciding what the figures mean are left to the caller.

#include <optional>
#include <span>

// The lowpass the encoder used, in Hz, from the bytes of the first frame; nothing when the frame
// holds no LAME tag or the tag records none (0).
std::optional<int> LameLowpassHz(std::span<const unsigned char> firstFrame);
