/*
 * Writes the header field by field and then the samples, each number byte by byte from the lowest,
 * so the host's byte order does not matter. PutLittleEndian32 does the same inside a string that
 * already holds a file's bytes.
 */
#include "WavWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace {

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

void WriteWav(const std::string& path, const WavFormat& format) {
    // The product is taken in 64 bits, as 44100 Hz for 60000 ms already exceeds an int. The
    // defaults give 44100 * 300 / 1000 = 13230 frames.
    const auto frames = static_cast<std::uint32_t>(static_cast<std::uint64_t>(format.sampleRate) *
                                                   format.milliseconds / 1000);
    const std::uint32_t blockAlign = 2 * format.channels;
    const std::uint32_t dataBytes = frames * blockAlign;

    std::ofstream out(path, std::ios::binary);
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 13230 stereo frames are 52920 data
    // bytes, so 52956 is written.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, format.channels, 2);
    PutLittleEndian(out, format.sampleRate, 4);
    PutLittleEndian(out, format.sampleRate * blockAlign, 4);
    PutLittleEndian(out, blockAlign, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / format.sampleRate;
        const auto sample = static_cast<std::int16_t>(
            12000 * std::sin(2 * std::numbers::pi * format.frequency * t));
        for (int c = 0; c < format.channels; ++c) {
            PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
        }
    }
}

// Overwrites four bytes and never grows the string, so `at` + 4 must not exceed its size.
void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}
