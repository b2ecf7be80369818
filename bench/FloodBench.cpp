// The front end's cost while an encoder prints as fast as it can: the main window starts a
// stand-in encoder that floods its console with progress lines, and this prints the window's own
// CPU use over SECONDS and its peak resident memory. Usage: bench_flood FOLDER SECONDS
#include <QApplication>
#include <QDBusConnection>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

#include "OwnUsage.h"
#include "Scripts.h"
#include "TMainWindow.h"
#include "WavWriter.h"

namespace {

constexpr int kWatchMs = 100;

QWidget* LameWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == "LAME" && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

TMainWindow* StartFlood(const std::string& folder) {
    const std::string encoder = WriteScript(
        folder + "/flood",
        "exec yes '  1234/99999 ( 1%)|    0:01/    1:23|    0:01/    1:23|   12.345x|    1:22 '");
    const std::string input = folder + "/input.wav";
    WriteWav(input);
    auto* window =
        new TMainWindow(QStringLiteral("Ondrix"), QString::fromStdString(folder + "/ondrix.conf"),
                        QDBusConnection(QStringLiteral("bench-no-bus")));
    window->show();
    window->findChild<QLineEdit*>(QStringLiteral("EncoderEdit"))
        ->setText(QString::fromStdString(encoder));
    window->findChild<QPlainTextEdit*>(QStringLiteral("InputEdit"))
        ->setPlainText(QString::fromStdString(input));
    window->StartConversion();
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_flood FOLDER SECONDS\n");
        return 2;
    }
    const int seconds = std::stoi(argv[2]);
    TMainWindow* window = StartFlood(argv[1]);
    double cpuBefore = 0;
    QTimer watch;
    // Measuring starts once the encoder's window is up, so the window's own start is left out.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (LameWindow() == nullptr) {
            return;
        }
        watch.stop();
        cpuBefore = CpuSeconds();
        QTimer::singleShot(seconds * 1000, [&] {
            const double cpuPercent = (CpuSeconds() - cpuBefore) * 100 / seconds;
            std::printf("flood_cpu_percent %.2f\nflood_peak_kib %ld\n", cpuPercent, PeakKib());
            if (QWidget* lame = LameWindow()) {
                lame->close();
            }
            window->close();
            app.quit();
        });
    });
    watch.start(kWatchMs);
    return app.exec();
}
