#pragma once
// Finds where the sound of a WAV (RIFF, RIFX, RF64) or AIFF/AIFC file lies in its bytes, and how
// much of it the header claims. Decoding the sound is left to others.

#include <cstdint>
#include <optional>

struct SoundExtent {
    std::uint64_t offset = 0;       // of the first sound byte
    std::uint64_t headerBytes = 0;  // what the sound chunk's size claims
    std::uint64_t bytes = 0;        // what the file's bytes hold
    // An AIFF whose SSND offset points past the chunk's end: whatever its bytes hold, the header
    // hides it, so that a reader finds no sound.
    bool offsetPastChunk = false;
};

// The sound runs as far as its chunk claims when chunks follow it up to the end of the file;
// otherwise (a size of 0, or one too small, that a crashed recorder left) up to the end of the
// file. Nothing when `fd` holds no such container or no sound chunk.
std::optional<SoundExtent> FindSoundExtent(int fd);
