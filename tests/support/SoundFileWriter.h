#pragma once
// Writes a sine tone, with white noise if asked, in any of libsndfile's WAV and AIFF kinds, for
// feeding the real encoder.

#include <cstddef>
#include <functional>
#include <string>

struct SoundFile {
    int format = 0;  // libsndfile's major type, sample kind and byte order, ORed
    int sampleRate = 44100;
    int channels = 2;
    long frames = 44100;
    double level = 0.3;  // the tone's peak, of full scale
    double frequency = 440.0;
    double noise = 0.0;           // the noise's peak; noise makes the encoder work as on music
    double otherChannels = 1.0;   // their tone against the first's: 0 silent, -1 opposite phase
    bool listAfterSound = false;  // a LIST INFO chunk behind the sound, as taggers add
};

// Throws when libsndfile cannot write that kind.
void WriteSoundFile(const std::string& path, const SoundFile& file);

// A writer of libsndfile's file with the bytes at `at` from the first `id` chunk's start replaced:
// a header damaged as a careless tool leaves it.
std::function<void(const std::string&)> Patched(const SoundFile& file, const char* id,
                                                std::size_t at, std::string bytes);
