#pragma once
// Writes a sine tone in any of libsndfile's WAV and AIFF kinds, for feeding the real encoder.

#include <string>

struct SoundFile {
    int format = 0;  // libsndfile's major type, sample kind and byte order, ORed
    int sampleRate = 44100;
    int channels = 2;
    long frames = 44100;
    double level = 0.3;           // peak, of full scale
    bool listAfterSound = false;  // a LIST INFO chunk behind the sound, as taggers add
};

// Throws when libsndfile cannot write that kind.
void WriteSoundFile(const std::string& path, const SoundFile& file);
