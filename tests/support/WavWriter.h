#pragma once
// Writes a 16-bit PCM WAV file of a sine tone, for feeding the real encoder.

#include <cstddef>
#include <cstdint>
#include <string>

struct WavFormat {
    int sampleRate = 44100;
    int channels = 2;
    int milliseconds = 300;
    double frequency = 440.0;
};

void WriteWav(const std::string& path, const WavFormat& format = {});

// Where the writer's header keeps its two sizes, for tests that bend them as a crashed recorder
// or a careless editor leaves them.
inline constexpr std::size_t kWavRiffSizeAt = 4;
inline constexpr std::size_t kWavDataSizeAt = 40;
inline constexpr std::size_t kWavHeaderBytes = 44;

void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value);
