// A helper that the Wayland batch test starts: runs the program itself on the compositor it is
// given, converts every WAV file of the folder it is told ("FOLDER/*.wav", "replace original"
// checked) and says on its output what the user would see of the batch's one LAME window:
// "fit FRAME SCREEN" once the compositor shows it (its size with Qt's title bar and the screen's
// free area, WIDTHxHEIGHT), "rows N" whenever the rows in flight change, "stopped" when it has
// pressed "stop" (with "stop" as its second argument, once every encoder of the first places has
// begun to write), "closed LINE | BAR" as the window goes, and "ended" once the batch is over and
// no encoder runs. It then closes the main window, and the program ends as it always does.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <set>

#include "LameWindows.h"
#include "TFrontApp.h"
#include "TMainWindow.h"

namespace {

constexpr int kWaitMs = 120000;

void Say(const QString& line) {
    std::puts(qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void Fail(const char* why) {
    Say(QStringLiteral("failed: ") + QString::fromLatin1(why));
    std::exit(2);
}

// Says how many rows are in flight whenever one comes or goes, and what the window said last as
// it goes.
class BatchWindowReport : public QObject {
  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr || (event->type() != QEvent::Show && event->type() != QEvent::Hide)) {
            return false;
        }
        const bool shown = event->type() == QEvent::Show;
        if (widget->objectName() == QStringLiteral("BatchRow")) {
            const bool changed = shown ? rows_.insert(widget).second : rows_.erase(widget) == 1;
            if (changed) {
                Say(QStringLiteral("rows %1").arg(rows_.size()));
            }
        } else if (widget->isWindow() && widget->windowTitle() == QStringLiteral("LAME") &&
                   !shown) {
            Say(QStringLiteral("closed %1 | %2")
                    .arg(
                        widget->findChild<QLabel*>(QStringLiteral("BatchLine"))->text(),
                        widget->findChild<QProgressBar*>(QStringLiteral("BatchProgress"))->text()));
        }
        return false;
    }

  private:
    std::set<QWidget*> rows_;
};

void SayFit(QWidget& batchWindow) {
    const QRect frame = batchWindow.frameGeometry();
    const QRect screen = batchWindow.screen()->availableGeometry();
    Say(QStringLiteral("fit %1x%2 %3x%4")
            .arg(frame.width())
            .arg(frame.height())
            .arg(screen.width())
            .arg(screen.height()));
}

// Once each place's encoder has written some of its output, as a user stops a batch midway.
void PressStop(QWidget& batchWindow) {
    const bool begun = QTest::qWaitFor(
        [&] {
            const QList<QWidget*> rows = BatchRowsInFlight();
            return !rows.isEmpty() && std::ranges::all_of(rows, [](const QWidget* row) {
                return row->findChild<QProgressBar*>()->value() > 0;
            });
        },
        kWaitMs);
    if (!begun) {
        Fail("the encoders did not begin");
    }
    QTest::mouseClick(batchWindow.findChild<QPushButton*>(QStringLiteral("StopButton")),
                      Qt::LeftButton);
    Say(QStringLiteral("stopped"));
}

void ConvertFolder(TMainWindow& window, const QString& folder, bool stop) {
    if (!QTest::qWaitForWindowExposed(&window, kWaitMs)) {
        Fail("the main window was not shown");
    }
    window.findChild<QPlainTextEdit*>(QStringLiteral("InputEdit"))
        ->setPlainText(folder + QStringLiteral("/*.wav"));
    window.findChild<QAbstractButton*>(QStringLiteral("ReplaceCheck"))->setChecked(true);
    window.findChild<QPushButton*>(QStringLiteral("StartButton"))->click();
    if (LameWindows().size() != 1) {
        Fail("no one LAME window");
    }
    QWidget& batchWindow = *LameWindows().front();
    if (!QTest::qWaitForWindowExposed(&batchWindow, kWaitMs)) {
        Fail("the LAME window was not shown");
    }
    SayFit(batchWindow);
    if (stop) {
        PressStop(batchWindow);
    }
    const bool ended = QTest::qWaitFor(
        [&] { return !window.Engine().State().Converting && LameWindows().isEmpty(); }, kWaitMs);
    if (!ended) {
        Fail("the batch did not end");
    }
    Say(QStringLiteral("ended"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool stop = argc > 2 && QByteArray(argv[2]) == "stop";
    int programArgc = 1;
    char* programArgv[] = {argv[0], nullptr};
    TFrontApp app(programArgc, programArgv);
    BatchWindowReport report;
    qApp->installEventFilter(&report);
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<TMainWindow*>(window)) {
                ConvertFolder(*main, folder, stop);
                main->close();
            }
        }
    });
    return app.Run();
}
