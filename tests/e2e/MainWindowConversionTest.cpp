// Whole conversions through the real window, its own 100 ms timer, the real launcher and the
// real encoder: what a user gets from the buttons.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <filesystem>
#include <fstream>
#include <set>

#include "LameWindows.h"
#include "Mp3Decoder.h"
#include "RunLame.h"
#include "Scripts.h"
#include "TmpfsMount.h"
#include "UiTestFixture.h"
#include "UsableCores.h"
#include "WavWriter.h"

namespace {

// The limit for one wait, not for a whole test. A wait ends as soon as its condition holds, so the
// large value costs time only when something fails.
constexpr int kBatchTimeoutMs = 60000;
// Samples per channel in one MPEG-1 Layer III frame. The length checks allow this much either way,
// about 26 ms at 44100 Hz, because an encoder works in whole frames.
constexpr long kMp3FrameSamples = 1152;

// Whether any process on the machine has `argument` on its command line.
bool SomeProcessHasArgument(const std::string& argument) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        // Entries that are no process, such as /proc/meminfo, have no cmdline below them, and a
        // process may end between the listing and this open. The stream then fails to open and the
        // inner loop reads nothing, so neither case needs a check.
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        // The kernel ends each argument with a NUL byte, so splitting there gives whole arguments.
        // The comparison is exact: the path must be spelled as the encoder received it, and a path
        // that merely contains it does not count.
        for (std::string word; std::getline(in, word, '\0');) {
            if (word == argument) {
                return true;
            }
        }
    }
    return false;
}

// Waits until the encoder writing `output` has ended. Its launch returns before it is the
// encoder, and the output's empty file is made before the launch: only once the encoder's
// command line or the first bytes it wrote show can its end be told.
bool EncoderOfOutputEnded(const std::string& output) {
    // Two waits in a row: first for a sign that the encoder started, then for its path to vanish
    // from every command line. Without the first, a call made before the launch is through would
    // find no such process and report an end too early. If the first wait times out, the second is
    // skipped and the result is false.
    return QTest::qWaitFor(
               [&] {
                   // The size covers an encoder that came and went between two polls. file_size()
                   // throws for a missing file, so the output must exist by the time this is
                   // called.
                   return SomeProcessHasArgument(output) || std::filesystem::file_size(output) > 0;
               },
               kBatchTimeoutMs) &&
           QTest::qWaitFor([&] { return !SomeProcessHasArgument(output); }, kBatchTimeoutMs);
}

const QString kInputFilter = QStringLiteral("PCM files (*.wav)");

class MainWindowConversionTest : public UiTestFixture {
  public:
    MainWindowConversionTest() {
        QDir().mkpath(Folder());
        QDir::setCurrent(Folder());
    }
    QString Folder() const { return QString::fromStdString(Home().File("wavs")); }
    std::string File(const std::string& name) const { return Home().File("wavs/" + name); }
    std::string Wav(const std::string& name) const {
        WriteWav(File(name));
        return File(name);
    }
    void Press(const char* button) { Control<QPushButton>(button)->click(); }
    // A batch over 1.wav to 4.wav with `jobs` jobs, started on an encoder that waits until
    // ReleaseEncoders(), or until the test's folder has gone; the window's timer is stopped.
    TMainWindow* StartHeldBatch(int jobs) {
        const std::string encoder = WriteScript(
            Home().File("encoder"), "while [ ! -e '" + File("release") + "' ] && [ -d '" +
                                        Folder().toStdString() + "' ]; do sleep 0.05; done");
        for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav"}) {
            Wav(name);
        }
        std::filesystem::remove(File("release"));
        std::filesystem::create_directories(Home().File("config/ondrix"));
        std::ofstream(ProfilePath().toStdString()) << "[Ondrix]\nJobs=" << jobs << "\n";
        TMainWindow* window = OpenWindow();
        Control<QLineEdit>("EncoderEdit")->setText(QString::fromStdString(encoder));
        Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(File("*.wav")));
        Press("StartButton");
        return window;
    }
    void ReleaseEncoders() { Home().Write("wavs/release", ""); }
    void ChooseInput(const std::string& path) {
        ExpectDialog(AnswerFileDialog(Folder(), kInputFilter, QString::fromStdString(path)));
        Press("BrowseInputButton");
    }
    bool BatchEnds() {
        return QTest::qWaitFor([this] { return !window_->Engine().State().Converting; },
                               kBatchTimeoutMs);
    }
    // True when the file starts like an MP3 stream: a tag or a frame's sync bits.
    static bool LooksLikeMp3(const std::string& path) {
        const std::string data = ReadFile(path);
        return data.size() > 1000 && (data.rfind("ID3", 0) == 0 ||
                                      (static_cast<unsigned char>(data[0]) == 0xFF &&
                                       (static_cast<unsigned char>(data[1]) & 0xE0) == 0xE0));
    }
};

TEST_F(MainWindowConversionTest, OneChosenFileBecomesItsMp3) {
    const std::string song = Wav("SONG.WAV");
    OpenTickingWindow();
    ChooseInput(song);
    Press("StartButton");
    // Without this check a press that started nothing would pass the wait below.
    ASSERT_TRUE(window_->Engine().State().Converting);
    ASSERT_TRUE(BatchEnds());
    EXPECT_TRUE(LooksLikeMp3(File("SONG.mp3")));
    EXPECT_FALSE(Exists(File("SONG.WAV.mp3")));
    EXPECT_TRUE(Exists(song));
}

TEST_F(MainWindowConversionTest, FolderBatchReplacesEveryOriginal) {
    for (const char* name : {"a.wav", "B.WAV", "c.Wav"}) {
        Wav(name);
    }
    Home().Write("wavs/notes.txt", "kept");
    OpenTickingWindow();
    ChooseInput(File("a.wav"));
    Press("MakeBatchButton");
    // The pattern comes out in upper case although a.wav was chosen, and all three spellings are
    // converted below, so matching has to ignore case.
    EXPECT_EQ(Control<QPlainTextEdit>("InputEdit")->toPlainText(),
              QString::fromStdString(File("*.WAV")));
    Control<QCheckBox>("ReplaceCheck")->setCheckState(Qt::Checked);
    Press("StartButton");
    ASSERT_TRUE(BatchEnds());
    for (const char* name : {"a", "B", "c"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LooksLikeMp3(File(std::string(name) + ".mp3")));
    }
    const QStringList left = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    // The sort is by character code, which puts the capital B before a. The sources are gone, and
    // the text file is untouched.
    EXPECT_EQ(left, (QStringList{"B.mp3", "a.mp3", "c.mp3", "notes.txt"}));
}

// With Jobs set, the window steps the batch when a run ends or a verdict arrives: after the
// tick that starts it, none more is needed.
TEST_F(MainWindowConversionTest, SeveralEncodersAtOnceFinishTheBatchWithoutMoreTicks) {
    const std::vector<std::string> names = {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "6.wav"};
    for (const std::string& name : names) {
        Wav(name);
    }
    std::filesystem::create_directories(Home().File("config/ondrix"));
    Home().Write("config/ondrix/ondrix.ini", "[Ondrix]\nPath=lame\nJobs=4\n");
    OpenWindow();
    ChooseInput(File("1.wav"));
    Press("MakeBatchButton");
    Control<QCheckBox>("ReplaceCheck")->setCheckState(Qt::Checked);
    Press("StartButton");
    window_->TimerTick();
    EXPECT_EQ(LameWindows().size(), 1);
    EXPECT_EQ(BatchRowsInFlight().size(), 4);
    ASSERT_TRUE(BatchEnds());
    const QStringList left = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3", "6.mp3"}));
    for (const std::string& name : names) {
        EXPECT_TRUE(LooksLikeMp3(File(name.substr(0, 1) + ".mp3"))) << name;
    }
}

TEST_F(MainWindowConversionTest, AnUndeletableSourceIsReportedAndTheBatchGoesOn) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        Wav(name);
    }
    // Made before the batch and kept in scope to the end of the test, so that b.wav resists
    // deletion when its turn comes.
    ImmutableFile locked(File("b.wav"));
    if (!locked.IsSet()) {
        GTEST_SKIP() << "this file system cannot mark files immutable";
    }
    OpenTickingWindow();
    Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(File("*.wav")));
    Control<QCheckBox>("ReplaceCheck")->setCheckState(Qt::Checked);
    // Registered before the start, since the warning appears in the middle of the batch, while the
    // test is waiting in BatchEnds().
    ExpectDialog(AnswerBox(QStringLiteral("b.wav can not be erased"), QMessageBox::Warning));
    Press("StartButton");
    ASSERT_TRUE(BatchEnds());
    // Nothing pending means that the expected warning really appeared.
    EXPECT_EQ(PendingDialogs(), 0u);
    const QStringList left = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    // b.mp3 beside b.wav shows that the conversion itself succeeded and only the deletion failed;
    // c.mp3 shows that the batch went on.
    EXPECT_EQ(left, (QStringList{"a.mp3", "b.mp3", "b.wav", "c.mp3"}));
}

TEST_F(MainWindowConversionTest, ANumericErrorStartsNoEncoder) {
    Wav("SONG.WAV");
    const std::string starts = File("starts");
    const std::string encoder =
        WriteScript(Home().File("encoder"), "echo start >> '" + starts + "'");
    TMainWindow* window = OpenWindow();
    Control<QLineEdit>("EncoderEdit")->setText(QString::fromStdString(encoder));
    Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(File("SONG.WAV")));
    Control<QLineEdit>("QualityEdit")->setText(QStringLiteral("fast"));
    Press("StartButton");
    EXPECT_EQ(Control<QLabel>("ErrorStatic")->text(),
              QStringLiteral("!!! ERROR at vbr quality settings: only numeric values are allowed"));
    // At the window's usual 100 ms these ticks equal two seconds, ample time for a wrongly started
    // batch to launch something.
    for (int tick = 0; tick < 20; ++tick) {
        window->TimerTick();
    }
    EXPECT_EQ(window->Engine().State().LastName, "");

    // The same start with a number in the field launches once; a launch on the error would
    // have been the earlier line in the same file.
    Control<QLineEdit>("QualityEdit")->setText(QStringLiteral("2"));
    Press("StartButton");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The window from OpenWindow() is stepped by hand here, so the wait has to tick it as
            // well as poll it.
            window->TimerTick();
            return !window->Engine().State().Converting;
        },
        kBatchTimeoutMs));
    EXPECT_EQ(ReadFile(starts), "start\n");
}

TEST_F(MainWindowConversionTest, EveryButtonRefusesWhileTheEncoderRuns) {
    Wav("SONG.WAV");
    const std::string release = File("release");
    // The script ignores its arguments and runs until the release file exists, so the encoder
    // stays busy for as long as the test needs, with no guess about timing.
    const std::string encoder = WriteScript(
        Home().File("encoder"), "while [ ! -e '" + release + "' ]; do sleep 0.05; done");
    OpenTickingWindow();
    Control<QLineEdit>("EncoderEdit")->setText(QString::fromStdString(encoder));
    Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(File("SONG.WAV")));
    Press("StartButton");
    // The press alone may leave the launch to a later tick; a name in LastName tells that a file
    // has been taken up.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window_->Engine().State().LastName.empty(); },
                                kBatchTimeoutMs));
    const QString before = Control<QPlainTextEdit>("InputEdit")->toPlainText();
    for (const char* button :
         {"StartButton", "MakeBatchButton", "BrowseInputButton", "BrowseEncoderButton"}) {
        SCOPED_TRACE(button);
        ExpectDialog(AnswerBox(QStringLiteral("LAME already running"), QMessageBox::Warning));
        Press(button);
        // Checked for each button, so that a missing box is charged to the button at fault and not
        // covered by the next one's.
        EXPECT_EQ(PendingDialogs(), 0u);
    }
    EXPECT_EQ(Control<QPlainTextEdit>("InputEdit")->toPlainText(), before);
    // Lets the script's loop end; without it the encoder would outlast the test.
    Home().Write("wavs/release", "");
    EXPECT_TRUE(BatchEnds());
}

TEST_F(MainWindowConversionTest, ClosingMidBatchLetsTheEncoderFinishAndKeepsEverySource) {
    constexpr int kLongMs = 60000;
    // A minute of sound is meant to keep the encoder at work when the window closes.
    WriteWav(File("1.wav"), {.milliseconds = kLongMs});
    Wav("2.wav");
    OpenTickingWindow();
    Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(File("*.wav")));
    Control<QCheckBox>("ReplaceCheck")->setCheckState(Qt::Checked);
    Press("StartButton");
    // Closing while 1.wav is the latest file leaves 2.wav waiting, so the listing can show that no
    // further encoder was started.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window_->Engine().State().LastName == "1.wav"; },
                                kBatchTimeoutMs));
    CloseWindow();

    // The encoder started last goes on alone and writes its whole file.
    const std::string output = File("1.wav.mp3");
    ASSERT_TRUE(EncoderOfOutputEnded(output));
    // The expected length is 44100 * 60000 / 1000 = 2646000 frames. The product before the
    // division is 2646000000, too large for a 32-bit int, hence the long constant.
    EXPECT_NEAR(DecodedStereoFrames(File("1.wav.mp3"), Home().File("decoded.wav")),
                44100L * kLongMs / 1000, kMp3FrameSamples);
    const QStringList left = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    // Although replacing was asked for, both sources stay and the result keeps its working name
    // 1.wav.mp3: the steps that follow an encoder's end belong to the window, which is gone.
    EXPECT_EQ(left, (QStringList{"1.wav", "1.wav.mp3", "2.wav"}));
}

// Three at once: closing the main window leaves both running encoders to finish alone.
TEST_F(MainWindowConversionTest, ClosingMidBatchLetsEveryRunningEncoderFinishAlone) {
    constexpr int kLongMs = 60000;
    for (const char* name : {"1.wav", "2.wav"}) {
        WriteWav(File(name), {.milliseconds = kLongMs});
    }
    std::filesystem::create_directories(Home().File("config/ondrix"));
    std::ofstream(ProfilePath().toStdString()) << "[Ondrix]\nJobs=3\n";
    OpenTickingWindow();
    Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(File("*.wav")));
    Control<QCheckBox>("ReplaceCheck")->setCheckState(Qt::Checked);
    Press("StartButton");
    ASSERT_EQ(BatchRowsInFlight().size(), 2);
    CloseWindow();

    for (const char* name : {"1.wav", "2.wav"}) {
        SCOPED_TRACE(name);
        const std::string output = File(std::string(name) + ".mp3");
        EXPECT_TRUE(EncoderOfOutputEnded(output));
        EXPECT_NEAR(DecodedStereoFrames(output, Home().File("decoded.wav")),
                    44100L * kLongMs / 1000, kMp3FrameSamples);
    }
    const QStringList left = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{"1.wav", "1.wav.mp3", "2.wav", "2.wav.mp3"}));
}

// With several jobs "start" launches the first files itself; one at a time waits for its
// ticks as always. The timer is stopped, so only the test's ticks step the batch.
TEST_F(MainWindowConversionTest, SeveralJobsStartTheirFirstFilesWithoutWaitingForATick) {
    const struct {
        const char* label;
        int jobs;
        qsizetype runningAtStart;
    } kCases[] = {{"one at a time", 1, 0}, {"three at once", 3, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        TMainWindow* window = StartHeldBatch(c.jobs);
        EXPECT_EQ(FilesShown(), c.runningAtStart);
        ReleaseEncoders();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window->TimerTick();
                return !window->Engine().State().Converting;
            },
            kBatchTimeoutMs));
        CloseWindow();
    }
}

// A new "start", or the window closed, while the last file is read back: that judgement is
// stopped and never heard, and the new batch goes its own way. The source holds 4 GiB of silence
// (a sparse file), whose reading would take many seconds; the encoder stands in with the MP3 of
// a short tone, which is all the new batch's source holds.
TEST_F(MainWindowConversionTest, AJudgementLetGoWhileTheLastFileIsReadBackIsNeverHeard) {
    constexpr int kStopWaitMs = 3000;
    const std::string song = Wav("song.wav");
    const std::string mp3 = Home().File("song-made.mp3");
    ASSERT_EQ(RunLame("", song, mp3), 0);
    std::string header = ReadFile(song).substr(0, kWavHeaderBytes);
    PutLittleEndian32(header, kWavDataSizeAt, 0xFFFFFFF0);
    const std::string huge = Home().Write("wavs/huge.wav", header);
    std::filesystem::resize_file(huge, header.size() + 0xFFFFFFF0);
    const std::string encoder = WriteScript(
        Home().File("encoder"), "for a in \"$@\"; do out=$a; done; cat '" + mp3 + "' > \"$out\"");
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the window closed" : "a new start");
        std::filesystem::remove(File("huge.wav.mp3"));
        std::filesystem::remove(File("song.mp3"));
        TMainWindow* window = OpenWindow();
        Control<QLineEdit>("EncoderEdit")->setText(QString::fromStdString(encoder));
        Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(huge));
        Press("StartButton");
        // The LAME window goes when the run has ended; the next tick sends its output to be
        // judged. Other threads of the pool (Qt's own image conversions) may run before that, so
        // a busy pool alone does not tell that the encoder has ended.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window->TimerTick();
                return window->Engine().State().LastName == "huge.wav" && LameWindows().empty();
            },
            kBatchTimeoutMs))
            << "the encoder never ended";
        window->TimerTick();
        ASSERT_GT(QThreadPool::globalInstance()->activeThreadCount(), 0)
            << "the read-back never began";
        if (closed) {
            CloseWindow();
        } else {
            Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(song));
            Press("StartButton");
        }
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kStopWaitMs)) << "not stopped";
        QTest::qWait(0);
        if (!closed) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    window->TimerTick();
                    return !window->Engine().State().Converting;
                },
                kBatchTimeoutMs));
            EXPECT_EQ(window->Engine().State().LastResult, FileResult::Converted);
            EXPECT_TRUE(Exists(File("song.mp3")));
            CloseWindow();
        }
        EXPECT_TRUE(Exists(File("huge.wav.mp3"))) << "its output keeps the encoder's name";
        EXPECT_FALSE(Exists(File("huge.mp3")));
    }
}

// "encode on all cores" switched in the menu while a batch runs: the batch goes on as it began,
// one at a time on its ticks or several at once stepped by each run's end, and the next one
// takes the change.
TEST_F(MainWindowConversionTest, TheAllCoresChoiceMidBatchLeavesTheRunningBatchAsItBegan) {
    if (UsableCores() < 3) {
        GTEST_SKIP() << "this process may use fewer than three cores";
    }
    const struct {
        const char* label;
        int jobs;
        qsizetype runningAtOnce;
    } kCases[] = {{"checked during one at a time", 1, 1}, {"unchecked during three at once", 3, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        TMainWindow* window = StartHeldBatch(c.jobs);
        for (int tick = 0; tick < 8; ++tick) {
            window->TimerTick();
        }
        ASSERT_EQ(FilesShown(), c.runningAtOnce);
        auto* choice = window->findChild<QAction*>(QStringLiteral("AllCoresChoice"));
        ASSERT_NE(choice, nullptr);
        choice->trigger();
        ASSERT_NE(choice->isChecked(), c.jobs > 1);
        for (int tick = 0; tick < 20; ++tick) {
            window->TimerTick();
        }
        EXPECT_EQ(FilesShown(), c.runningAtOnce) << "jobs changed mid-batch";

        ReleaseEncoders();
        qsizetype mostAtOnce = 0;
        // One at a time waits for its ticks; several at once step on each run's end alone.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (c.jobs == 1) {
                    window->TimerTick();
                }
                mostAtOnce = std::max(mostAtOnce, FilesShown());
                return !window->Engine().State().Converting;
            },
            kBatchTimeoutMs));
        EXPECT_EQ(mostAtOnce, c.runningAtOnce);
        EXPECT_NE(window->Engine().Jobs(), static_cast<std::size_t>(c.jobs)) << "the next batch's";
        CloseWindow();
    }
}

// The files in flight as the user sees them come and go: how many LAME windows are up at once,
// how many rows of a parallel batch's window, and the line naming each file, read as its row
// leaves.
class LameWindowWatch : public QObject {
  public:
    // A filter on the application sees the events of all objects in its thread, including windows
    // that do not exist yet. The watch must therefore be made before the batch starts, and Qt
    // drops the filter when the watch is destroyed.
    LameWindowWatch() { qApp->installEventFilter(this); }

    std::size_t mostWindows = 0;
    std::size_t mostRows = 0;
    QStringList places;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr) {
            return false;
        }
        if (widget->isWindow() && widget->windowTitle() == "LAME") {
            Count(windows_, mostWindows, widget, event);
        } else if (widget->objectName() == "BatchRow" &&
                   Count(rows_, mostRows, widget, event) == QEvent::Hide) {
            places << widget->findChild<QLabel*>(QStringLiteral("BatchPlace"))->toolTip();
        }
        return false;
    }

  private:
    // The event's type when it showed or hid one more, otherwise none.
    static QEvent::Type Count(std::set<QWidget*>& shown, std::size_t& most, QWidget* widget,
                              QEvent* event) {
        if (event->type() == QEvent::Show && shown.insert(widget).second) {
            most = std::max(most, shown.size());
            return QEvent::Show;
        }
        if (event->type() == QEvent::Hide && shown.erase(widget) == 1) {
            return QEvent::Hide;
        }
        return QEvent::None;
    }

    std::set<QWidget*> windows_;
    std::set<QWidget*> rows_;
};

// Four at once through the window, as the profile asks: each file through every check, one
// LAME window for the batch with a row for each encoder, a row leaving as its encoder ends.
TEST_F(MainWindowConversionTest, FourEncodersAtOnceReplaceWhatTheChecksAllow) {
    const std::vector<std::string> good = {"1.wav", "2.wav", "4.wav", "6.wav", "7.wav", "8.wav"};
    for (const std::string& name : good) {
        WriteWav(File(name), {.milliseconds = 2000});
    }
    Wav("3.wav");
    Home().Write("wavs/3.wav.mp3", "an earlier result");
    Home().Write("wavs/5.wav", "just some notes, no sound");
    Home().Write("wavs/8.mp3", "kept");
    std::filesystem::create_directories(Home().File("config/ondrix"));
    std::ofstream(ProfilePath().toStdString()) << "[Ondrix]\nJobs=4\n";
    LameWindowWatch watch;
    OpenTickingWindow();
    Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(File("*.wav")));
    Control<QCheckBox>("ReplaceCheck")->setCheckState(Qt::Checked);
    Press("StartButton");
    ASSERT_TRUE(BatchEnds());

    EXPECT_EQ(watch.mostWindows, 1u);
    EXPECT_EQ(watch.mostRows, 4u);
    watch.places.sort();
    EXPECT_EQ(watch.places, (QStringList{"1.wav, 1 of 8", "2.wav, 2 of 8", "4.wav, 4 of 8",
                                         "5.wav, 5 of 8", "6.wav, 6 of 8", "7.wav, 7 of 8"}));
    for (const char* name : {"1", "2", "4", "6", "7"}) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(DecodedStereoFrames(File(std::string(name) + ".mp3"), Home().File("out.wav")),
                    2 * 44100L, kMp3FrameSamples);
    }
    const QStringList left = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{"1.mp3", "2.mp3", "3.wav", "3.wav.mp3", "4.mp3", "5.wav",
                                 "5.wav.mp3", "6.mp3", "7.mp3", "8.mp3", "8.wav"}));
    EXPECT_EQ(ReadFile(File("3.wav.mp3")), "an earlier result");
    EXPECT_EQ(ReadFile(File("5.wav")), "just some notes, no sound");
    EXPECT_EQ(ReadFile(File("8.mp3")), "kept");
}

}  // namespace
