// Writes WAV files for a batch, or times one batch of them through the real window (its tick,
// its LAME windows, its Jobs from the profile, the priority 4 it starts with or the one given),
// with the front end's own CPU time and its peak resident memory.
// Usage: bench_batch write FOLDER COUNT SECONDS | bench_batch run FOLDER JOBS [PRIORITY]
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "OwnUsage.h"
#include "TMainWindow.h"
#include "WavWriter.h"

namespace {

int WriteFiles(const std::string& folder, int count, double seconds) {
    for (int i = 0; i < count; ++i) {
        WriteWav(folder + "/track" + std::to_string(i) + ".wav",
                 {.milliseconds = static_cast<int>(std::lround(seconds * 1000)),
                  .frequency = 220.0 + 20 * (i % 50)});
    }
    return 0;
}

// The real window; the end of its batch, which it reports, ends the measurement.
class TimedWindow : public TMainWindow {
  public:
    using TMainWindow::TMainWindow;

    void BatchEnded(const std::vector<FinishedFile>& files) override {
        TMainWindow::BatchEnded(files);
        std::printf("files %zu\nwall_seconds %.3f\nfront_end_cpu_seconds %.3f\npeak_kib %ld\n",
                    files.size(), clock_.elapsed() / 1000.0, CpuSeconds() - cpuBefore_, PeakKib());
        close();
        QApplication::quit();
    }

    void Start(const std::string& folder, int priority) {
        findChild<QPlainTextEdit*>(QStringLiteral("InputEdit"))
            ->setPlainText(QString::fromStdString(folder + "/*.wav"));
        findChild<QScrollBar*>(QStringLiteral("PriorityBar"))->setValue(priority);
        cpuBefore_ = CpuSeconds();
        clock_.start();
        StartConversion();
    }

  private:
    QElapsedTimer clock_;
    double cpuBefore_ = 0;
};

int RunBatch(QApplication& app, const std::string& folder, int jobs, int priority) {
    const std::string profile = folder + "/ondrix.ini";
    std::ofstream(profile) << "[Ondrix]\nPath=lame\nJobs=" << jobs << "\n";
    auto* window = new TimedWindow(QStringLiteral("Ondrix"), QString::fromStdString(profile),
                                   QDBusConnection(QStringLiteral("bench-no-bus")));
    window->show();
    window->Start(folder, priority);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "write" && argc == 5) {
        return WriteFiles(argv[2], std::stoi(argv[3]), std::stod(argv[4]));
    }
    if (command == "run" && (argc == 4 || argc == 5)) {
        constexpr int kStartPriority = 4;
        QApplication app(argc, argv);
        return RunBatch(app, argv[2], std::stoi(argv[3]),
                        argc == 5 ? std::stoi(argv[4]) : kStartPriority);
    }
    std::fprintf(
        stderr,
        "usage: bench_batch write FOLDER COUNT SECONDS | bench_batch run FOLDER JOBS [PRIORITY]\n");
    return 2;
}
