/*
 * Has mpg123 decode the MP3 into a scratch WAV file, takes the length from that file and then
 * deletes it.
 */
#include "Mp3Decoder.h"

#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

#include "TempDir.h"

namespace {

constexpr long kWavHeaderBytes = 44;
constexpr long kBytesPerStereoFrame = 4;

bool RunDecoder(const std::string& mp3, const std::string& wav) {
    const char* argv[] = {"mpg123", "-q", "-w", wav.c_str(), mp3.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "mpg123", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

long DecodedStereoFrames(const std::string& mp3, const std::string& scratchWav) {
    if (!RunDecoder(mp3, scratchWav)) {
        return -1;
    }
    // Counts on a 44-byte header followed only by 16-bit stereo samples: a file of 176444 bytes
    // gives 176400 / 4 = 44100 frames.
    const long bytes = static_cast<long>(ReadFile(scratchWav).size()) - kWavHeaderBytes;
    std::remove(scratchWav.c_str());
    return bytes / kBytesPerStereoFrame;
}

double DecodedSeconds(const std::string& mp3, const std::string& scratchWav) {
    if (!RunDecoder(mp3, scratchWav)) {
        return -1;
    }
    SF_INFO info{};
    SNDFILE* decoded = sf_open(scratchWav.c_str(), SFM_READ, &info);
    double seconds = -1;
    if (decoded) {
        // Rate and frame count come from the WAV's own header, so mono works too: 11025 frames at
        // 22050 Hz give 0.5 seconds.
        seconds = static_cast<double>(info.frames) / info.samplerate;
        sf_close(decoded);
    }
    std::remove(scratchWav.c_str());
    return seconds;
}
