#pragma once
// Writes a 16-bit PCM WAV file of a sine tone, for feeding the real encoder.

#include <string>

struct WavFormat {
    int sampleRate = 44100;
    int channels = 2;
    int milliseconds = 300;
    double frequency = 440.0;
};

void WriteWav(const std::string& path, const WavFormat& format = {});
