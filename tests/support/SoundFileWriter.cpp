/*
 * Computes the tone and noise in memory, hands them to libsndfile in one write, and can then
 * damage the finished file by overwriting bytes in place.
 */
#include "SoundFileWriter.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

#include "TempDir.h"

void WriteSoundFile(const std::string& path, const SoundFile& file) {
    SF_INFO info{.frames = 0,
                 .samplerate = file.sampleRate,
                 .channels = file.channels,
                 .format = file.format,
                 .sections = 0,
                 .seekable = 0};
    SNDFILE* sound = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!sound) {
        // With no handle to ask, a null one yields the error of the failed open.
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    std::vector<double> samples(static_cast<std::size_t>(file.frames * file.channels));
    // A fixed seed, so the same settings give the same noise in each run.
    std::mt19937 random(1);
    std::uniform_real_distribution<double> noise(-file.noise, file.noise);
    for (long i = 0; i < file.frames; ++i) {
        const double value =
            file.level * std::sin(2 * std::numbers::pi * file.frequency * i / file.sampleRate);
        for (int c = 0; c < file.channels; ++c) {
            // The first channel keeps the full tone; the noise below is drawn anew for each
            // channel.
            const double tone = c == 0 ? value : value * file.otherChannels;
            samples[static_cast<std::size_t>(i * file.channels + c)] = tone + noise(random);
        }
    }
    const sf_count_t written = sf_writef_double(sound, samples.data(), file.frames);
    // Strings set once the sound is written land behind it.
    if (file.listAfterSound) {
        sf_set_string(sound, SF_STR_TITLE, "a title");
        sf_set_string(sound, SF_STR_ARTIST, "an artist");
    }
    // Closed before the check, so that a short write does not leak the handle when it throws.
    sf_close(sound);
    if (written != file.frames) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::function<void(const std::string&)> Patched(const SoundFile& file, const char* id,
                                                std::size_t at, std::string bytes) {
    // Captures copies, as the writer runs after this returns; of `id` only the pointer is copied,
    // so its text must live as long.
    return [=](const std::string& path) {
        WriteSoundFile(path, file);
        std::string sound = ReadFile(path);
        // `id` must occur in the file. As many bytes go as come in, so later offsets stay put.
        sound.replace(sound.find(id) + at, bytes.size(), bytes);
        std::ofstream(path, std::ios::binary) << sound;
    };
}
