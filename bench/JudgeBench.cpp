// Times the read-back judgement of each output against the encoder's own time for it, at the
// window's initial settings and at 64 kbps (where the comparison filters both sounds to the
// encoder's band), then the longest gap between two 100 ms ticks of a timer on the main thread
// while every output is judged several times over, all at once. Usage: bench_judge FOLDER COUNT
// SECONDS
#include <spawn.h>
#include <sys/wait.h>

#include <sndfile.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "JudgeOutput.h"
#include "ReadBackJudge.h"
#include "SoundFileWriter.h"

namespace {

bool Encode(std::vector<std::string> words, const std::string& wav, const std::string& mp3) {
    words.insert(words.begin(), {"lame", "--quiet"});
    words.insert(words.end(), {wav, mp3});
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    return posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Track {
    std::string wav;
    std::string mp3;
};

// Each file is encoded and judged in turn, one at a time, so the two times compare. `name` ends
// each figure's name.
bool TimeEachFile(const std::vector<Track>& tracks, const std::vector<std::string>& options,
                  const char* name) {
    double lameSeconds = 0;
    double judgeSeconds = 0;
    QElapsedTimer clock;
    for (const Track& track : tracks) {
        clock.start();
        if (!Encode(options, track.wav, track.mp3)) {
            return false;
        }
        lameSeconds += clock.nsecsElapsed() / 1e9;
        clock.start();
        if (JudgeOutput(track.wav, track.mp3) != Verdict::Matches) {
            return false;
        }
        judgeSeconds += clock.nsecsElapsed() / 1e9;
    }
    const auto count = static_cast<double>(tracks.size());
    std::printf(
        "lame_seconds_per_file%s %.3f\njudge_seconds_per_file%s %.3f\njudge_percent%s %.1f\n", name,
        lameSeconds / count, name, judgeSeconds / count, name, 100 * judgeSeconds / lameSeconds);
    return true;
}

void LongestTickGap(QCoreApplication& app, const std::vector<Track>& tracks) {
    constexpr int kRounds = 10;
    ReadBackJudge judge;
    QTimer tick;
    tick.setInterval(100);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longest = std::max(longest, sinceTick.restart()); });
    std::size_t left = tracks.size() * kRounds;
    QObject::connect(&judge, &ReadBackJudge::VerdictReady, [&] {
        if (--left == 0) {
            app.quit();
        }
    });
    QElapsedTimer all;
    all.start();
    sinceTick.start();
    tick.start();
    for (int round = 0; round < kRounds; ++round) {
        for (const Track& track : tracks) {
            judge.Judge(track.wav, track.mp3);
        }
    }
    app.exec();
    std::printf("parallel_judgements %zu\nparallel_judge_seconds %.3f\nlongest_tick_gap_ms %lld\n",
                tracks.size() * kRounds, all.elapsed() / 1000.0, static_cast<long long>(longest));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_judge FOLDER COUNT SECONDS\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<Track> tracks;
    for (int i = 0; i < std::stoi(argv[2]); ++i) {
        const std::string wav = folder + "/song" + std::to_string(i) + ".wav";
        WriteSoundFile(wav, {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                             .frames = std::stol(argv[3]) * 44100,
                             .frequency = 220.0 + 20 * i,
                             .noise = 0.05});
        tracks.push_back({wav, wav + ".mp3"});
    }
    if (!TimeEachFile(tracks, {"-b", "64"}, "_64k") ||
        !TimeEachFile(tracks, {"-m", "s", "-h", "-v", "-V", "0", "-p"}, "")) {
        std::fprintf(stderr, "an encoding failed or did not match its source\n");
        return 1;
    }
    LongestTickGap(app, tracks);
    return 0;
}
