// Writes WAV files for a batch, or times one batch of them through the program's engine,
// launcher and 100 ms tick with the front end's own CPU time while it runs.
// Usage: bench_batch write FOLDER COUNT SECONDS | bench_batch run FOLDER
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "BatchEngine.h"
#include "ProcessLauncher.h"
#include "ReadBackVerifier.h"
#include "TestBatchHost.h"
#include "WavWriter.h"

namespace {

double CpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int WriteFiles(const std::string& folder, int count, int seconds) {
    for (int i = 0; i < count; ++i) {
        WriteWav(folder + "/track" + std::to_string(i) + ".wav",
                 {.milliseconds = seconds * 1000, .frequency = 220.0 + 20 * i});
    }
    return 0;
}

int RunBatch(QCoreApplication& app, const std::string& folder) {
    LfnServices services;
    ProcessLauncher launcher;
    ReadBackVerifier verifier;
    TestBatchHost host;
    BatchEngine engine(services, launcher, verifier, host);
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        engine.BatchStep();
        if (!engine.State().Converting && !launcher.EncoderRunning()) {
            app.quit();
        }
    });

    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    engine.BeginBatch(folder + "/*.wav");
    tick.start();
    app.exec();
    std::printf("wall_seconds %.3f\nfront_end_cpu_seconds %.3f\n", clock.elapsed() / 1000.0,
                CpuSeconds(RUSAGE_SELF) - cpuBefore);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 5) {
        return WriteFiles(argv[2], std::stoi(argv[3]), std::stoi(argv[4]));
    }
    if (command == "run" && argc == 3) {
        return RunBatch(app, argv[2]);
    }
    std::fprintf(stderr,
                 "usage: bench_batch write FOLDER COUNT SECONDS | bench_batch run FOLDER\n");
    return 2;
}
