#pragma once
// Sounds of the kinds the read-back meets (music, speech, noise, a sweep, near-silence and
// transients), and the ways a misbehaving encoder damages them, for tests of the comparison.

#include <string>
#include <vector>

enum class SoundKind { Music, Speech, PinkNoise, SineSweep, NearSilence, Transients };
enum class Damage {
    Noise,            // noise at the source's level, channel by channel
    Backwards,        // the source played backwards
    PitchUp,          // 3 semitones higher, the same length
    SpedUp,           // sped up by 48/44.1, padded back to its length
    ChannelZeroed,    // the right channel silent, still stereo
    LeftOnly,         // both channels carry the left one
    SilentSecond,     // one second of silence in the middle
    LastTwoSilent,    // the last 2 s silent
    LastFortySilent,  // the last 40 % silent
    LabelledFaster    // the same samples, their header saying 48 kHz
};

struct Sound {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<float> samples;  // interleaved, full scale 1

    long Frames() const { return static_cast<long>(samples.size()) / channels; }
};

// `seconds` of stereo sound of that kind; the two channels differ, as a real recording's do.
Sound MakeSound(SoundKind kind, double seconds, int sampleRate = 44100);
Sound Damaged(const Sound& sound, Damage damage);
// As a 16-bit PCM WAV file.
void WriteSound(const std::string& path, const Sound& sound);
Sound ReadSound(const std::string& path);
