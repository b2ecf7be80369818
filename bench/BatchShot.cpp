// Takes the README's picture of a batch of several encoders at once: the real window starts the
// batch of PATTERN at JOBS, and once FINISHED files are done and the rows are under way, the whole
// screen, window manager's frames included, goes to PNG. Usage: batch_shot PATTERN JOBS FINISHED
// PNG
#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "TMainWindow.h"

namespace {

constexpr int kLookMs = 50;

QWidget* ShownBatchWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("BatchWindow") && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// All rows but one under way: between two files a row is empty for a moment.
bool RowsUnderWay(const QWidget& batch) {
    const QList<QWidget*> rows = batch.findChildren<QWidget*>(QStringLiteral("BatchRow"));
    qsizetype underWay = 0;
    for (const QWidget* row : rows) {
        underWay += !row->isHidden() && row->findChild<QProgressBar*>()->value() > 0 ? 1 : 0;
    }
    return underWay + 1 >= rows.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: batch_shot PATTERN JOBS FINISHED PNG\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::string profile = "ondrix.ini";
    std::ofstream(profile) << "[Ondrix]\nPath=lame\nJobs=" << argv[2] << "\n";
    auto* window = new TMainWindow(QStringLiteral("Ondrix"), QString::fromStdString(profile),
                                   QDBusConnection(QStringLiteral("shot-no-bus")));
    window->show();
    window->findChild<QPlainTextEdit*>(QStringLiteral("InputEdit"))
        ->setPlainText(QString::fromLocal8Bit(argv[1]));
    window->findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
    const int finished = std::atoi(argv[3]);
    const QString png = QString::fromLocal8Bit(argv[4]);
    QTimer look;
    bool taken = false;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* batch = ShownBatchWindow();
        if (taken) {
            // Stopped, so that no encoder outlives the picture.
            if (batch == nullptr) {
                window->close();
                QApplication::quit();
            }
            return;
        }
        if (batch != nullptr &&
            batch->findChild<QLabel*>(QStringLiteral("BatchLine"))
                    ->text()
                    .section(u' ', 0, 0)
                    .toInt() >= finished &&
            RowsUnderWay(*batch)) {
            QGuiApplication::primaryScreen()->grabWindow(0).save(png);
            taken = true;
            batch->findChild<QPushButton*>(QStringLiteral("StopButton"))->click();
        }
    });
    look.start(kLookMs);
    return app.exec();
}
