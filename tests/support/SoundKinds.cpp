/*
 * Makes repeatable stereo sounds, spoils copies of them, and moves them to and from sound files.
 * MakeSound sizes the interleaved buffer and Fill computes it frame by frame, carrying filter
 * states and one seeded generator along, so samples must be made in order. Damaged reads the
 * intact sound while changing its copy. Several damages index two channels directly and so need
 * stereo, whereas ReadSound keeps the file's own channel count.
 */
#include "SoundKinds.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Level(const Sound& sound) {
    double sum = 0;
    for (const float s : sound.samples) {
        sum += static_cast<double>(s) * s;
    }
    // Root mean square over the samples of all channels; the floor of 1 makes an empty sound 0
    // rather than a division by zero.
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(sound.samples.size(), 1)));
}

// Notes of a few harmonics, a new one every quarter second, a different tune on each side.
float MusicAt(long i, int channel, int rate) {
    static constexpr double kScale[] = {220.0, 246.9, 261.6, 293.7, 329.6, 349.2, 392.0, 440.0};
    const double t = static_cast<double>(i) / rate;
    const long note = static_cast<long>(t * 4);
    // Steps of 3 and 5 share no factor with 8, so each side visits all eight notes before
    // repeating. Note 2 is 392.0 on the left (6 % 8) and 293.7 on the right (11 % 8).
    const double f = kScale[static_cast<std::size_t>((note * (channel ? 5 : 3) + channel) % 8)];
    // Seconds since the note began, 0 to 0.25, so the decay below falls from 1 to about 0.47 and
    // starts over.
    const double age = t - static_cast<double>(note) / 4;
    double value = 0;
    for (int h = 1; h <= 6; ++h) {
        value += std::sin(kTwoPi * f * h * t) / h;
    }
    const double bass = std::sin(kTwoPi * 55.0 * (1 + channel) * t);
    return static_cast<float>(0.15 * value * std::exp(-3 * age) + 0.1 * bass);
}

// Voiced syllables: a pulse train through two formants, five syllables a second, with pauses.
float SpeechAt(long i, int channel, int rate, double& low, double& high, std::mt19937& random) {
    const double t = static_cast<double>(i) / rate;
    const double syllable = std::fmod(t * 5, 1.0);
    // One syllable in seven is silent, at different times on each side: first from 1.2 s on the
    // left and from 0.6 s on the right.
    const bool pause = static_cast<long>(t * 5) % 7 == (channel ? 3 : 6);
    const double pitch = 110 + 30 * std::sin(kTwoPi * 0.7 * t) + 40 * channel;
    const double pulse = std::fmod(t * pitch, 1.0) < 0.08 ? 1.0 : 0.0;
    std::uniform_real_distribution<double> breath(-0.05, 0.05);
    const double excitation = pulse + breath(random);
    // `low` and `high` are the caller's filter states, one pair per channel; a skipped or repeated
    // sample would change all that follow.
    low += 0.08 * (excitation - low);
    // Works out to 0.2 * high + 0.5 * excitation, which follows the input much faster than `low`
    // does.
    high += 0.5 * (excitation - high) - 0.3 * high;
    // Half a sine per syllable, zero at both ends, so that syllables and pauses join without a
    // jump.
    const double envelope = pause ? 0.0 : std::sin(std::numbers::pi * syllable);
    return static_cast<float>(envelope * (1.2 * low + 0.6 * high));
}

// Paul Kellet's filter of white noise: close to 3 dB per octave over the audible band.
struct PinkFilter {
    // The filter's memory, which is why each channel needs a PinkFilter of its own.
    double b[7] = {};
    double Next(double white) {
        b[0] = 0.99886 * b[0] + white * 0.0555179;
        b[1] = 0.99332 * b[1] + white * 0.0750759;
        b[2] = 0.96900 * b[2] + white * 0.1538520;
        b[3] = 0.86650 * b[3] + white * 0.3104856;
        b[4] = 0.55000 * b[4] + white * 0.5329522;
        b[5] = -0.7616 * b[5] - white * 0.0168980;
        const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362;
        // Stored after the sum, so that each output uses the previous sample's share.
        b[6] = white * 0.115926;
        return pink * 0.05;
    }
};

// Hits of a drum and of a click, decaying fast, with silence between.
float TransientAt(long i, int channel, int rate, std::mt19937& random) {
    const double t = static_cast<double>(i) / rate;
    // Seconds since the last hit, one every 0.375 s. The right side runs 0.11 s ahead, so its
    // first new hit comes at 0.265 s.
    const double beat = std::fmod(t + 0.11 * channel, 0.375);
    std::uniform_real_distribution<double> noise(-1, 1);
    const double drum = std::sin(kTwoPi * 70 * beat) * std::exp(-30 * beat);
    // Gone within about 10 ms, where the drum lasts about 100 ms. The weights below add up to 1,
    // which keeps the sum within full scale.
    const double click = noise(random) * std::exp(-400 * beat);
    return static_cast<float>(0.6 * drum + 0.4 * click);
}

void Fill(Sound& sound, SoundKind kind) {
    // Shared by both channels, which draw in turn; an added or reordered draw changes the samples
    // after it.
    std::mt19937 random(7);
    std::normal_distribution<double> white(0, 1);
    PinkFilter pink[2];
    double low[2] = {};
    double high[2] = {};
    const long frames = sound.Frames();
    for (long i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            float value = 0;
            const double t = static_cast<double>(i) / sound.sampleRate;
            switch (kind) {
                case SoundKind::Music:
                    value = MusicAt(i, c, sound.sampleRate);
                    break;
                case SoundKind::Speech:
                    value = SpeechAt(i, c, sound.sampleRate, low[c], high[c], random);
                    break;
                case SoundKind::PinkNoise:
                    value = static_cast<float>(pink[c].Next(white(random)));
                    break;
                case SoundKind::SineSweep: {
                    // From 50 Hz up by 3 octaves a second, the sides a little apart.
                    const double rate = std::log(2.0) * 3;
                    const double f0 = 50.0 * (1 + 0.2 * c);
                    // The phase is the integral of the rising frequency; multiplying the frequency
                    // of the moment by t would sweep too fast. It restarts every 2 s, after 6
                    // octaves: 50 to 3200 Hz on the left, 60 to 3840 Hz on the right.
                    value = static_cast<float>(
                        0.3 *
                        std::sin(kTwoPi * f0 * (std::exp(rate * std::fmod(t, 2.0)) - 1) / rate));
                    break;
                }
                case SoundKind::NearSilence:
                    value = MusicAt(i, c, sound.sampleRate) * 0.01f;
                    break;
                case SoundKind::Transients:
                    value = TransientAt(i, c, sound.sampleRate, random);
                    break;
            }
            sound.samples[static_cast<std::size_t>(i * 2 + c)] = value;
        }
    }
}

// Plays `sound` at `speed` times its rate by linear interpolation, as long as it lasts.
Sound Faster(const Sound& sound, double speed) {
    // The copy keeps the length and sample rate, so the sound runs out early and the rest is
    // filled with zeros.
    Sound fast = sound;
    const long frames = sound.Frames();
    for (long i = 0; i < frames; ++i) {
        const double at = i * speed;
        const auto from = static_cast<long>(at);
        for (int c = 0; c < sound.channels; ++c) {
            float value = 0;
            // Interpolation needs the following frame too. Position 10.25 takes 0.75 of frame 10
            // and 0.25 of frame 11.
            if (from + 1 < frames) {
                const double share = at - static_cast<double>(from);
                value = static_cast<float>(
                    (1 - share) * sound.samples[static_cast<std::size_t>(from * 2 + c)] +
                    share * sound.samples[static_cast<std::size_t>((from + 1) * 2 + c)]);
            }
            fast.samples[static_cast<std::size_t>(i * 2 + c)] = value;
        }
    }
    return fast;
}

// Takes frames, not samples, with `to` excluded; both must lie within the sound.
void Silence(Sound& sound, long from, long to) {
    std::fill(sound.samples.begin() + from * sound.channels,
              sound.samples.begin() + to * sound.channels, 0.0f);
}

}  // namespace

Sound MakeSound(SoundKind kind, double seconds, int sampleRate) {
    Sound sound{.sampleRate = sampleRate, .channels = 2, .samples = {}};
    // Rounds to whole frames before doubling, so the buffer never ends in half a frame.
    sound.samples.resize(static_cast<std::size_t>(std::lround(seconds * sampleRate)) * 2);
    Fill(sound, kind);
    return sound;
}

Sound Damaged(const Sound& sound, Damage damage) {
    Sound damaged = sound;
    const long frames = sound.Frames();
    switch (damage) {
        case Damage::Noise: {
            std::mt19937 random(3);
            // As loud as the sound it replaces, so the level alone does not give it away.
            std::normal_distribution<double> white(0, Level(sound));
            for (float& s : damaged.samples) {
                s = static_cast<float>(white(random));
            }
            break;
        }
        case Damage::Backwards:
            for (long i = 0; i < frames; ++i) {
                for (int c = 0; c < 2; ++c) {
                    damaged.samples[static_cast<std::size_t>(i * 2 + c)] =
                        sound.samples[static_cast<std::size_t>((frames - 1 - i) * 2 + c)];
                }
            }
            break;
        case Damage::PitchUp: {
            // Faster by 3 semitones, and played again from the start to fill the length.
            const double speed = std::pow(2.0, 3.0 / 12);
            const Sound fast = Faster(sound, speed);
            // The frames the faster sound lasts: of 44100, 37083 at a speed of 1.189, leaving 7017
            // to fill from its start.
            const auto played = static_cast<long>(static_cast<double>(frames) / speed);
            for (long i = played; i < frames; ++i) {
                for (int c = 0; c < 2; ++c) {
                    damaged.samples[static_cast<std::size_t>(i * 2 + c)] =
                        fast.samples[static_cast<std::size_t>((i - played) * 2 + c)];
                }
            }
            std::copy(fast.samples.begin(), fast.samples.begin() + played * 2,
                      damaged.samples.begin());
            break;
        }
        case Damage::SpedUp:
            // About 1.088 times as fast, which leaves roughly the last 8 percent silent.
            damaged = Faster(sound, 48000.0 / 44100);
            break;
        case Damage::ChannelZeroed:
            for (long i = 0; i < frames; ++i) {
                damaged.samples[static_cast<std::size_t>(i * 2 + 1)] = 0;
            }
            break;
        case Damage::LeftOnly:
            for (long i = 0; i < frames; ++i) {
                damaged.samples[static_cast<std::size_t>(i * 2 + 1)] =
                    sound.samples[static_cast<std::size_t>(i * 2)];
            }
            break;
        case Damage::SilentSecond:
            // One second around the middle; the sound must last at least that long.
            Silence(damaged, frames / 2 - sound.sampleRate / 2, frames / 2 + sound.sampleRate / 2);
            break;
        case Damage::LastTwoSilent:
            // A sound shorter than two seconds is silenced from its start.
            Silence(damaged, std::max(0L, frames - 2L * sound.sampleRate), frames);
            break;
        case Damage::LastFortySilent:
            // Two fifths of the length: of 100 frames, 60 to 99.
            Silence(damaged, frames - frames * 2 / 5, frames);
            break;
        case Damage::LabelledFaster:
            // The samples stay as they are; a 44100 Hz sound now plays faster and higher, and ends
            // sooner.
            damaged.sampleRate = 48000;
            break;
    }
    return damaged;
}

void WriteSound(const std::string& path, const Sound& sound) {
    SF_INFO info{.frames = 0,
                 .samplerate = sound.sampleRate,
                 .channels = sound.channels,
                 .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                 .sections = 0,
                 .seekable = 0};
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
    // Noise can go beyond full scale; without clipping such samples would wrap round to the
    // opposite sign in 16 bits.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Counts frames, not samples, as does the check after closing.
    const sf_count_t written = sf_writef_float(file, sound.samples.data(), sound.Frames());
    sf_close(file);
    if (written != sound.Frames()) {
        throw std::runtime_error("cannot write " + path);
    }
}

Sound ReadSound(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    Sound sound{.sampleRate = info.samplerate, .channels = info.channels, .samples = {}};
    // Room for every channel of each frame, since libsndfile reads them interleaved.
    sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(file, sound.samples.data(), info.frames);
    sf_close(file);
    return sound;
}
