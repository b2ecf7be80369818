/*
 * Builds sound files as byte strings from the inside out: the integer writers make the fields, the
 * chunk functions put an id and a size before a body, and the file functions wrap finished chunks
 * in a container. Sizes are computed from the bytes passed in, except in ChunkClaiming, which
 * writes the size it is told.
 */
#include "SoundChunks.h"

#include <cmath>
#include <numbers>

// Lowest byte first, cut to `bytes`: 300 in two bytes is 2C 01.
std::string LittleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string BigEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

std::string ChunkClaiming(std::string_view id, std::uint32_t size, std::string_view body,
                          bool bigEndian) {
    return std::string(id) + (bigEndian ? BigEndian(size, 4) : LittleEndian(size, 4)) +
           std::string(body);
}

// The size leaves out the pad byte: a body of 3 bytes claims 3 but takes 12 with id, size and pad.
std::string Chunk(std::string_view id, std::string_view body, bool padded, bool bigEndian) {
    const auto size = static_cast<std::uint32_t>(body.size());
    return ChunkClaiming(id, size, body, bigEndian) +
           (padded && size % 2 ? std::string(1, '\0') : "");
}

std::string WaveFile(std::string_view chunks, std::string_view container) {
    const bool bigEndian = container == "RIFX";
    // The 4 counts the "WAVE" that follows the size field.
    const auto size = static_cast<std::uint32_t>(4 + chunks.size());
    return std::string(container) + (bigEndian ? BigEndian(size, 4) : LittleEndian(size, 4)) +
           "WAVE" + std::string(chunks);
}

std::string AiffFile(std::string_view chunks) {
    return "FORM" + BigEndian(4 + chunks.size(), 4) + "AIFF" + std::string(chunks);
}

std::string FormatChunk(int channels, int sampleRate, int bits) {
    // Bytes in one frame: 2 channels of 16 bits make 4, so 44100 Hz gives 176400 bytes a second.
    const int blockAlign = channels * bits / 8;
    return Chunk("fmt ", LittleEndian(1, 2) + LittleEndian(channels, 2) +
                             LittleEndian(sampleRate, 4) +
                             LittleEndian(sampleRate * blockAlign, 4) +
                             LittleEndian(blockAlign, 2) + LittleEndian(bits, 2));
}

std::string ToneBytes(long frames, int channels, int bits) {
    std::string out;
    for (long i = 0; i < frames; ++i) {
        const double value =
            std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / 44100) / 3;
        for (int c = 0; c < channels; ++c) {
            // Eight-bit samples are unsigned around 128. The cast to 16 bits keeps a negative
            // sample's two's complement pattern before it is widened.
            out += bits == 8 ? std::string(1, static_cast<char>(128 + std::lround(value * 127)))
                             : LittleEndian(static_cast<std::uint16_t>(std::lround(value * 32767)),
                                            bits / 8);
        }
    }
    return out;
}
