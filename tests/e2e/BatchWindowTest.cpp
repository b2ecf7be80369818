// A batch of several encoders at once through the real window, the real launcher and the real
// encoder: its one LAME window, its rows, its batch bar, its stop, and the taskbar on a bus of
// the test's own.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <set>

#include "LameWindows.h"
#include "Mp3Decoder.h"
#include "PrivateBus.h"
#include "RecordingNotifications.h"
#include "RecordingTaskbar.h"
#include "UiTestFixture.h"
#include "WavWriter.h"

namespace {

// Runs batches with several encoders at once in a window that ticks by itself, so the tests only
// wait and look. StartWithJobs() writes the number of jobs into the profile, opens the window and
// starts on a folder of WAV files with replacing switched on; BatchEnds() waits for the engine and
// the LAME window to finish. BatchWindowWatch follows show and hide events to record what is gone
// by the time a test can look. The lengths of the sounds steer the timing: short ones for batches
// that finish, long ones for runs that must still be going when they are stopped or read.
constexpr int kBatchTimeoutMs = 120000;
constexpr int kLongMs = 300000;
const QString kApplication = QStringLiteral("application://org.ondrix.Ondrix.desktop");

// What the user saw of the batch window: how many were up at once, the most rows, the file
// named by each row as it left, and the batch's line and bar as the window closed.
class BatchWindowWatch : public QObject {
  public:
    // A filter on the application sees the events of all widgets, including those made later. It
    // must be in place before the window opens, or the first shows are missed.
    BatchWindowWatch() { qApp->installEventFilter(this); }

    std::size_t mostWindows = 0;
    std::size_t mostRows = 0;
    QStringList leftRows;
    QString lastBatchLine;
    QString lastBatchBar;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        // Native window objects get show and hide events too, but they are no QWidget, so the cast
        // gives null and they are passed over.
        if (widget == nullptr || (event->type() != QEvent::Show && event->type() != QEvent::Hide)) {
            return false;
        }
        const bool shown = event->type() == QEvent::Show;
        if (widget->isWindow() && widget->windowTitle() == "LAME") {
            Count(windows_, mostWindows, widget, shown);
            if (!shown) {
                // Read on the hide event, while the labels still exist and hold their last text.
                lastBatchLine = widget->findChild<QLabel*>("BatchLine")->text();
                lastBatchBar = widget->findChild<QProgressBar*>("BatchProgress")->text();
            }
        } else if (widget->objectName() == "BatchRow" && Count(rows_, mostRows, widget, shown) &&
                   !shown) {
            // Reached only when Count() took the row out of the set, so hiding a row that was not
            // up adds no name.
            leftRows << widget->accessibleName();
        }
        // False lets every event go on to its receiver; the watch only looks.
        return false;
    }

  private:
    // Returns whether the widget really came or went, so a repeated show or hide changes nothing.
    // The peak stays when the set shrinks: three rows up and one gone still leave it at 3.
    static bool Count(std::set<QWidget*>& up, std::size_t& most, QWidget* widget, bool shown) {
        const bool changed = shown ? up.insert(widget).second : up.erase(widget) == 1;
        most = std::max(most, up.size());
        return changed;
    }

    std::set<QWidget*> windows_;
    std::set<QWidget*> rows_;
};

class BatchWindowTest : public UiTestFixture {
  public:
    BatchWindowTest() { QDir().mkpath(Folder()); }
    QString Folder() const { return QString::fromStdString(Home().File("wavs")); }
    std::string File(const std::string& name) const { return Home().File("wavs/" + name); }
    // Plain files only, sorted by name, which lets the tests compare the whole folder with one
    // list.
    QStringList Left() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }

    void WriteWavs(int count, int milliseconds) {
        for (int i = 1; i <= count; ++i) {
            WriteWav(File(std::to_string(i) + ".wav"), {.milliseconds = milliseconds});
        }
    }
    void StartWithJobs(int jobs, QDBusConnection bus) {
        std::filesystem::create_directories(Home().File("config/ondrix"));
        // The temporary stream is closed at the end of this statement, so the profile is complete
        // on disk before the window is opened.
        std::ofstream(ProfilePath().toStdString()) << "[Ondrix]\nJobs=" << jobs << "\n";
        OpenTickingWindow(bus);
        Control<QPlainTextEdit>("InputEdit")->setPlainText(Folder() + "/*.wav");
        Control<QCheckBox>("ReplaceCheck")->setCheckState(Qt::Checked);
        Control<QPushButton>("StartButton")->click();
    }
    bool BatchEnds() {
        return QTest::qWaitFor(
            [this] { return !window_->Engine().State().Converting && LameWindows().isEmpty(); },
            kBatchTimeoutMs);
    }
};

TEST_F(BatchWindowTest, OneWindowShowsEveryFileInFlightAndTheBatchToItsEnd) {
    // Seven files for three jobs: places have to be filled again as runs end, and the last round
    // is not a full one.
    WriteWavs(7, 1500);
    PrivateBus bus;
    ASSERT_TRUE(bus.Running());
    RecordingTaskbar taskbar(bus);
    BatchWindowWatch watch;
    StartWithJobs(3, bus.Client());
    ASSERT_TRUE(BatchEnds());
    bus.Settle();

    EXPECT_EQ(watch.mostWindows, 1u);
    EXPECT_EQ(watch.mostRows, 3u);
    // Rows leave in the order their encoders finish, which may differ from run to run, so the
    // names are sorted before they are compared.
    watch.leftRows.sort();
    EXPECT_EQ(watch.leftRows,
              (QStringList{"1.wav, 1 of 7", "2.wav, 2 of 7", "3.wav, 3 of 7", "4.wav, 4 of 7",
                           "5.wav, 5 of 7", "6.wav, 6 of 7", "7.wav, 7 of 7"}));
    EXPECT_EQ(watch.lastBatchBar, "7 of 7 files");
    EXPECT_TRUE(watch.lastBatchLine.startsWith("7 of 7 files done, time left: 0:00"))
        << watch.lastBatchLine.toStdString();
    EXPECT_EQ(Left(), (QStringList{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3", "6.mp3", "7.mp3"}));
    // The taskbar's bar grows to its end and goes.
    const std::vector<TaskbarUpdate>& updates = taskbar.Updates();
    ASSERT_GE(updates.size(), 3u);
    // The last update takes the bar away, so its progress is not compared. With five updates, 0 to
    // 2 must not exceed the one after them, 3 is held to 1.0, and 4 is the one that hides the bar.
    for (std::size_t i = 0; i + 1 < updates.size(); ++i) {
        EXPECT_EQ(updates[i].application, kApplication);
        EXPECT_TRUE(updates[i].visible);
        EXPECT_LE(updates[i].progress, i + 2 < updates.size() ? updates[i + 1].progress : 1.0);
    }
    EXPECT_DOUBLE_EQ(updates[updates.size() - 2].progress, 1.0);
    EXPECT_FALSE(updates.back().visible);
}

// Stopped as soon as each of the first three encoders has written some of its MP3: the stop
// button and closing the window alike.
TEST_F(BatchWindowTest, StopEndsEveryRunningEncoderAndStartsNoMoreKeepingEverySource) {
    const struct {
        const char* label;
        std::function<void(QWidget* batchWindow)> stop;
    } kCases[] = {
        {"stop button",
         [](QWidget* window) {
             QTest::mouseClick(window->findChild<QPushButton*>("StopButton"), Qt::LeftButton);
         }},
        {"closing the window", [](QWidget* window) { window->close(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // The case before leaves partial outputs such as 1.wav.mp3, which would make those names
        // count as taken.
        std::filesystem::remove_all(Folder().toStdString());
        QDir().mkpath(Folder());
        // Three long enough to be stopped midway, five that are never begun.
        WriteWavs(8, 1000);
        // Overwrites the first three short files, so the runs in flight are the long ones.
        for (int i = 1; i <= 3; ++i) {
            WriteWav(File(std::to_string(i) + ".wav"), {.milliseconds = kLongMs});
        }
        PrivateBus bus;
        ASSERT_TRUE(bus.Running());
        RecordingNotifications notifications(bus, {"body"});
        StartWithJobs(3, bus.Client());
        ASSERT_EQ(LameWindows().size(), 1);
        QWidget* batchWindow = LameWindows().front();
        // Waits until every visible row's bar has moved, so that each encoder is well under way.
        // The batch bar is left out, as no file is finished yet, and so are the bars of hidden
        // rows.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::ranges::all_of(
                    batchWindow->findChildren<QProgressBar*>(), [](const QProgressBar* bar) {
                        return bar->objectName() == "BatchProgress" || bar->value() > 0 ||
                               bar->parentWidget()->isHidden();
                    });
            },
            kBatchTimeoutMs));
        // Escape is no stop.
        QTest::keyClick(batchWindow, Qt::Key_Escape);
        ASSERT_EQ(BatchRowsInFlight().size(), 3);
        c.stop(batchWindow);
        ASSERT_TRUE(BatchEnds());

        // Files 4 to 8 have no output beside them, which shows that they were never begun.
        EXPECT_EQ(Left(), (QStringList{"1.wav", "1.wav.mp3", "2.wav", "2.wav.mp3", "3.wav",
                                       "3.wav.mp3", "4.wav", "5.wav", "6.wav", "7.wav", "8.wav"}));
        // Each encoder was stopped midway, not left to finish.
        for (const char* output : {"1.wav.mp3", "2.wav.mp3", "3.wav.mp3"}) {
            const long frames = DecodedStereoFrames(File(output), Home().File("decoded.wav"));
            EXPECT_GT(frames, 0) << output;
            // Half of the sound: 44100 frames a second for 300 seconds is 13,230,000, halved
            // 6,615,000. The L matters, since the first product is over 13 billion and does not
            // fit an int.
            EXPECT_LT(frames, 44100L * kLongMs / 1000 / 2) << output;
        }
        ASSERT_TRUE(notifications.WaitForShown(1));
        // Only the files whose encoders were stopped are named; the five never begun count in the
        // 8 alone.
        EXPECT_EQ(notifications.Shown().front().body,
                  "stopped after 0 of 8; kept: 1.wav (stopped), 2.wav (stopped), 3.wav (stopped)");
        // The bus lives only for this turn of the loop, so the window using it is closed first.
        CloseWindow();
    }
}

TEST_F(BatchWindowTest, NamesItsPartsForAScreenReader) {
    // Two minutes of sound each keep the first two encoders busy while the names are read. With
    // two jobs the third file has no row yet.
    WriteWavs(3, 120000);
    StartWithJobs(2, NoBus());
    ASSERT_EQ(LameWindows().size(), 1);
    QWidget* batchWindow = LameWindows().front();
    const QList<QWidget*> rows = BatchRowsInFlight();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->accessibleName(), "1.wav, 1 of 3");
    EXPECT_EQ(rows[1]->accessibleName(), "2.wav, 2 of 3");
    EXPECT_EQ(rows[0]->findChild<QProgressBar*>()->accessibleName(), "progress of 1.wav");
    EXPECT_EQ(rows[1]->findChild<QProgressBar*>()->accessibleName(), "progress of 2.wav");
    EXPECT_EQ(batchWindow->findChild<QProgressBar*>("BatchProgress")->accessibleName(),
              "batch progress");
    EXPECT_EQ(batchWindow->findChild<QWidget*>("FilesInFlight")->accessibleName(),
              "files being encoded");
    EXPECT_EQ(batchWindow->findChild<QLabel*>("BatchLine")->accessibleName(), "0 of 3 files");
    EXPECT_EQ(batchWindow->findChild<QPlainTextEdit*>("EncoderLog")->accessibleName(),
              "encoder output");
    // Tab goes from row to row, to the console and to "stop".
    batchWindow->activateWindow();
    // Without an active window there is no focus widget, and the walk below would fail at its
    // first step.
    ASSERT_TRUE(QTest::qWaitForWindowActive(batchWindow));
    rows[0]->setFocus();
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << i;
        // The stop button has no accessible name of its own, so it is listed by its object name.
        order << (focused->accessibleName().isEmpty() ? focused->objectName()
                                                      : focused->accessibleName());
        // The third press lands in the encoder's log, so the walk reaches the stop button only if
        // Tab moves on from there.
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(order,
              (QStringList{"1.wav, 1 of 3", "2.wav, 2 of 3", "encoder output", "StopButton"}));
    QTest::mouseClick(batchWindow->findChild<QPushButton*>("StopButton"), Qt::LeftButton);
    EXPECT_TRUE(BatchEnds());
}

}  // namespace
