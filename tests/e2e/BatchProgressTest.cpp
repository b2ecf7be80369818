// What the user is told of a batch through the real window and the real launcher: the LAME
// window's place in the batch, and the summary at its end on a bus of the test's own.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "LameWindows.h"
#include "PrivateBus.h"
#include "RecordingNotifications.h"
#include "Scripts.h"
#include "UiTestFixture.h"
#include "WavWriter.h"

namespace {

// Drives batches through the window's own controls and compares what it tells the user with exact
// texts. The fixture fills in the encoder and the input, clicks start and then calls TimerTick()
// itself, either until a LAME window appears or until the batch is over. Shell scripts stand in
// for the encoder: one waits for the test's signal so that its window can be read, the other fails
// on chosen names and passes the rest to lame. The summary is read both from a notification server
// on a private bus and from standard error, which CapturedStderr sends to a file.
constexpr int kEncoderTimeoutMs = 30000;
constexpr int kMaxTicks = 1000;
constexpr int kBatchTimeoutMs = 120000;

// Standard error goes to a file while the object lives.
class CapturedStderr {
  public:
    explicit CapturedStderr(std::string path) : path_(std::move(path)), saved_(dup(STDERR_FILENO)) {
        // Text still in the buffer belongs to the old target, so it is flushed before descriptor 2
        // is switched. The old target was already duplicated into saved_.
        std::fflush(stderr);
        const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, STDERR_FILENO);
        // Descriptor 2 keeps the file open by itself after dup2, so the first descriptor is no
        // longer needed.
        close(file);
    }
    ~CapturedStderr() { Restore(); }
    // Restoring first flushes what is still buffered, so the file is complete when it is read. It
    // also ends the capture: whatever is written after the first call goes to the old target.
    std::string Text() {
        Restore();
        return ReadFile(path_);
    }

  private:
    void Restore() {
        // Text() may run several times and the destructor follows it. The -1 set below turns each
        // later call into a no-op, so a closed descriptor is not used again.
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    std::string path_;
    // A duplicate of the standard error in place before the capture, owned by this object, or -1
    // once it has been put back.
    int saved_;
};

class BatchProgressTest : public UiTestFixture {
  public:
    std::string File(const std::string& name) const { return Home().File(name); }
    void StartBatch(const std::string& encoderBody, const std::string& inputPath) {
        StartBatchWith(WriteScript(File("encoder"), encoderBody), inputPath);
    }
    void StartBatchWith(const std::string& encoder, const std::string& inputPath) {
        Control<QLineEdit>("EncoderEdit")->setText(QString::fromStdString(encoder));
        Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(inputPath));
        Control<QPushButton>("StartButton")->click();
    }
    // Ticks until an encoder runs, then returns its window.
    QWidget* TickUntilLaunch() {
        // The ticks follow each other without a wait and stop at the first LAME window. After
        // kMaxTicks without one the result is null, which the caller has to check.
        for (int tick = 0; tick < kMaxTicks && LameWindows().isEmpty(); ++tick) {
            window_->TimerTick();
        }
        return LameWindows().isEmpty() ? nullptr : LameWindows().front();
    }
    // Ticks the batch to its end, each tick once no encoder runs; between ticks the events go
    // on, among them the verdicts on the outputs.
    bool TickUntilBatchEnds() {
        return QTest::qWaitFor(
            [this] {
                // No tick is given while a LAME window is up. qWaitFor handles events between the
                // calls, which lets the encoder's end arrive and the window go.
                if (LameWindows().isEmpty()) {
                    window_->TimerTick();
                }
                return !window_->Engine().State().Converting;
            },
            kBatchTimeoutMs);
    }
};

// The encoder waits for a file named after its input with ".go" added, so the test can read
// its window while it runs.
const std::string kWaitingEncoder =
    "eval input=\\${$(($# - 1))}\n"
    "while [ ! -e \"$input.go\" ]; do sleep 0.02; done";

TEST_F(BatchProgressTest, LameWindowNamesItsFileAndPlace) {
    const struct {
        const char* label;
        std::vector<std::string> files;
        std::string input;
        // A text built with chained QString::arg calls would replace a "%1" inside a file name
        // with the next value. The third case expects such names back unchanged.
        QStringList places;
    } kCases[] = {
        {"three files",
         {"a.wav", "b.wav", "c.wav"},
         "*.wav",
         {"a.wav, 1 of 3", "b.wav, 2 of 3", "c.wav, 3 of 3"}},
        {"one file", {"SONG.WAV"}, "SONG.WAV", {"SONG.WAV, 1 of 1"}},
        {"names holding the line's placeholders",
         {"take %1.wav", "take %2 of %3.wav"},
         "take*.wav",
         {"take %1.wav, 1 of 2", "take %2 of %3.wav, 2 of 2"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const TempDir folder;
        for (const std::string& name : c.files) {
            WriteWav(folder.File(name));
        }
        OpenWindow();
        StartBatch(kWaitingEncoder, folder.File(c.input));
        QStringList places;
        for (const std::string& name : c.files) {
            QWidget* window = TickUntilLaunch();
            ASSERT_NE(window, nullptr) << name;
            EXPECT_EQ(window->windowTitle(), "LAME");
            places << window->findChild<QLabel*>("BatchPlace")->text();
            // Lets the waiting encoder go: for a.wav its script looks for a.wav.go, a name that
            // "*.wav" does not match.
            folder.Write(name + ".go", "");
            // The window must be gone before the next turn, or TickUntilLaunch() would return this
            // one again at once.
            ASSERT_TRUE(QTest::qWaitFor([] { return LameWindows().isEmpty(); }, kEncoderTimeoutMs));
        }
        EXPECT_TRUE(TickUntilBatchEnds());
        EXPECT_EQ(places, c.places);
    }
}

// The real encoder, except for inputs whose names ask it to fail or to write no MP3.
const std::string kChoosyEncoder =
    "case \"$*\" in\n"
    "  *-fail.wav*) exit 1 ;;\n"
    "  *-cut.wav*) eval output=\\${$#}; printf 'no sound' > \"$output\"; exit 0 ;;\n"
    "esac\n"
    "exec lame \"$@\"";

std::vector<std::string> Numbered(int count, const std::string& suffix) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) {
        // Pads to two digits, so 1 gives "01-fail.wav" and 12 gives "12-fail.wav". Without the
        // zero, "10" would sort before "2" and the first ten names would not be 1 to 10.
        names.push_back(std::to_string(i).insert(0, i < 10 ? 1 : 0, '0') + suffix);
    }
    return names;
}

QString Failed(const std::vector<std::string>& names) {
    QStringList kept;
    for (const std::string& name : names) {
        kept << QString::fromStdString(name) + " (encoder failed or was stopped)";
    }
    return kept.join(", ");
}

TEST_F(BatchProgressTest, EndOfBatchIsSummedUpInANotificationAndOnStandardError) {
    const std::vector<std::string> twelveFailing = Numbered(12, "-fail.wav");
    // Nothing creates this path, so the encoder cannot be found. The next one exists but is plain
    // text, which gives a different message.
    const std::string missing = File("missing/lame");
    const std::string text = Home().Write("lame.txt", "no program");
    const struct {
        const char* label;
        std::vector<std::string> files;
        // Files put in place before the batch: d.mp3 blocks the final name of d.wav, e.wav.mp3 the
        // name its encoder would write to.
        std::vector<std::string> taken;
        QString body;
        // Standard error gets a line for each kept file, while the body stops after ten names and
        // counts the rest: twelve failures give "and 2 more". The expected lines come from the
        // body's list by turning each ", " into a new "kept: " line, which works because no name
        // or reason there holds a comma.
        std::string lines;
        std::string encoder = {};  // the choosy encoder when empty
    } kCases[] = {
        {"all converted",
         {"a.wav", "b.wav", "c.wav"},
         {},
         "3 files converted",
         "3 files converted\n"},
        {"failures of four kinds",
         {"a.wav", "b-fail.wav", "c-cut.wav", "d.wav", "e.wav"},
         {"d.mp3", "e.wav.mp3"},
         "1 of 5 converted; kept: b-fail.wav (encoder failed or was stopped), c-cut.wav (output "
         "is not a whole MP3), d.wav (d.mp3 already exists), e.wav (e.wav.mp3 already exists)",
         "1 of 5 converted\n"
         "kept: b-fail.wav (encoder failed or was stopped)\n"
         "kept: c-cut.wav (output is not a whole MP3)\n"
         "kept: d.wav (d.mp3 already exists)\n"
         "kept: e.wav (e.wav.mp3 already exists)\n"},
        {"twelve failures",
         twelveFailing,
         {},
         "0 of 12 converted; kept: " + Failed({twelveFailing.begin(), twelveFailing.begin() + 10}) +
             " and 2 more",
         "0 of 12 converted\n" +
             Failed(twelveFailing).replace(", ", "\nkept: ").prepend("kept: ").toStdString() +
             "\n"},
        {"an encoder that is not there",
         {"a.wav"},
         {},
         QString::fromStdString("0 of 1 converted; kept: a.wav (encoder could not be started: " +
                                missing + " not found)"),
         "kept: a.wav (encoder could not be started: " + missing + " not found)\n",
         missing},
        {"an encoder that is no program",
         {"a.wav"},
         {},
         QString::fromStdString("0 of 1 converted; kept: a.wav (encoder could not be started: " +
                                text + " is not a program)"),
         "kept: a.wav (encoder could not be started: " + text + " is not a program)\n",
         text},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const TempDir folder;
        for (const std::string& name : c.files) {
            WriteWav(folder.File(name));
        }
        for (const std::string& name : c.taken) {
            folder.Write(name, "older");
        }
        PrivateBus bus;
        ASSERT_TRUE(bus.Running());
        RecordingNotifications notifications(bus, {"body"});
        OpenWindow(bus.Client());
        // Opened before the start button is clicked, so that the whole batch falls within the
        // capture. The file is emptied for each case.
        CapturedStderr terminal(File("stderr"));
        if (c.encoder.empty()) {
            StartBatch(kChoosyEncoder, folder.File("*.wav"));
        } else {
            StartBatchWith(c.encoder, folder.File("*.wav"));
        }
        ASSERT_TRUE(TickUntilBatchEnds());
        ASSERT_TRUE(notifications.WaitForShown(1)) << terminal.Text();
        bus.Settle();
        // Counted again after the bus has settled, since the wait above is also met when a second
        // notification follows the first.
        ASSERT_EQ(notifications.Shown().size(), 1);
        EXPECT_EQ(notifications.Shown().front().summary, "Ondrix");
        EXPECT_EQ(notifications.Shown().front().application, "Ondrix");
        EXPECT_EQ(notifications.Shown().front().body, c.body);
        // Searches instead of comparing, because other output may share standard error.
        EXPECT_NE(terminal.Text().find(c.lines), std::string::npos) << terminal.Text();
    }
}

}  // namespace
