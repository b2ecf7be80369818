// The batch's command line held against the window itself: the same states give the same
// encoder command, untouched as with every control changed, and a field that is no number
// stops both with the same words.
#include "BatchCommand.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "UiTestFixture.h"

namespace {

// Sets up the same encoding twice, once through the window's controls and once as batch options,
// and compares what comes out. BatchArguments wraps a case's options between the program name with
// its batch switch and one input file, and ReadBatchCommand turns that list into a request or an
// error text. On the window's side the order matters: open it, set its controls, call
// BuildCommandLine, then read the command or the error label. A last test needs no window and
// checks the fallback encoder and job count.
QStringList BatchArguments(const QStringList& options) {
    return QStringList{QStringLiteral("ondrix"), QStringLiteral("--batch")} + options +
           QStringList{QStringLiteral("in.wav")};
}

class BatchCommandTest : public UiTestFixture {
  public:
    void Check(const char* name, bool checked) {
        Control<QAbstractButton>(name)->setChecked(checked);
    }
    void Type(const char* name, const char* text) {
        Control<QLineEdit>(name)->setText(QString::fromLatin1(text));
    }
};

// One state told in two languages: setWindow puts it into the controls, options says it on the
// command line. A new row must change both together, or the comparison fails for a reason that
// lies in the table.
struct SameCase {
    const char* label;
    std::function<void(BatchCommandTest&)> setWindow;
    QStringList options;
};

TEST_F(BatchCommandTest, TheSameStatesGiveTheWindowsEncoderCommand) {
    const SameCase kCases[] = {
        {"untouched", [](BatchCommandTest&) {}, {}},
        {"every box the other way and both fields",
         [](BatchCommandTest& t) {
             t.Check("JointRadio", true);
             // These boxes pair with the options in the same order, from PsychoCheck with
             // --disable-psycho-acoustics to CopyCheck with --mark-copy.
             for (const char* name : {"PsychoCheck", "Band21Check", "BlockTypesCheck",
                                      "SwapBytesCheck", "CopyrightCheck", "CopyCheck"}) {
                 t.Check(name, true);
             }
             // Cleared, not ticked: these two match the options that begin with --no-.
             t.Check("HighQualityCheck", false);
             t.Check("CrcCheck", false);
             t.Type("BitrateEdit", "128");
             // The leading space is typed here and kept inside the option's value, so both sides
             // must treat it alike.
             t.Type("QualityEdit", " 4");
         },
         {"--mode", "joint-stereo", "--disable-psycho-acoustics", "--disable-band21-cutoff",
          "--allow-block-types", "--swap-bytes", "--mark-copyrighted", "--mark-copy",
          "--no-higher-quality", "--no-crc", "--bitrate", "128", "--vbr-quality", " 4"}},
        {"without VBR",
         [](BatchCommandTest& t) {
             t.Check("MidSideRadio", true);
             t.Check("VbrCheck", false);
             t.Type("BitrateEdit", "64");
         },
         {"--mode", "mid-side-stereo", "--no-vbr", "--bitrate", "64"}},
        {"mono", [](BatchCommandTest& t) { t.Check("MonoRadio", true); }, {"--mode", "mono"}},
    };
    for (const SameCase& c : kCases) {
        SCOPED_TRACE(c.label);
        TMainWindow* window = OpenWindow();
        c.setWindow(*this);
        window->BuildCommandLine();
        const BatchCommand batch =
            ReadBatchCommand(BatchArguments(c.options), QStringLiteral("lame"), 3);
        // Stops the whole test at the first row that does not parse to a run, since the request is
        // compared below; the batch's own text is printed as the reason.
        ASSERT_EQ(batch.kind, BatchCommand::Kind::Run) << batch.text.toStdString();
        EXPECT_EQ(BuildCommandLine(batch.request.encoder).Text(),
                  window->CurrentCommandLine().Text());
        // Compared separately from the command text. No row sets either one, so this holds only
        // their initial states together.
        EXPECT_EQ(batch.request.replaceOriginal, window->ReplaceOriginalChecked());
        EXPECT_EQ(batch.request.priority, window->PriorityPosition());
    }
}

TEST_F(BatchCommandTest, AFieldThatIsNoNumberStopsTheBatchWithTheWindowsWords) {
    const struct {
        const char* field;
        const char* option;
    } kCases[] = {{"BitrateEdit", "--bitrate"}, {"QualityEdit", "--vbr-quality"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.option);
        TMainWindow* window = OpenWindow();
        // Starts with digits on purpose: a reader that took the leading 12 and dropped the rest
        // would accept it.
        Type(c.field, "12a");
        window->BuildCommandLine();
        const BatchCommand batch =
            ReadBatchCommand(BatchArguments({QString::fromLatin1(c.option), QStringLiteral("12a")}),
                             QStringLiteral("lame"), 3);
        EXPECT_EQ(batch.kind, BatchCommand::Kind::UsageError);
        EXPECT_EQ(batch.text, Control<QLabel>("ErrorStatic")->text());
    }
}

TEST(BatchCommandDefaultsTest, EncoderAndJobsComeFromTheProfileAndTheCoresUnlessGiven) {
    // With 6 passed as the fallback, no options give 6 jobs, --jobs 2 gives 2, and --jobs 500 is
    // cut to 64 instead of being refused.
    const struct {
        const char* label;
        QStringList options;
        const char* encoder;
        int jobs;
    } kCases[] = {
        {"defaults", {}, "/opt/lame from profile", 6},
        {"given", {"--encoder", "/usr/bin/lame", "--jobs", "2"}, "/usr/bin/lame", 2},
        {"more jobs than a profile may ask for", {"--jobs", "500"}, "/opt/lame from profile", 64},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const BatchCommand batch = ReadBatchCommand(BatchArguments(c.options),
                                                    QStringLiteral("/opt/lame from profile"), 6);
        ASSERT_EQ(batch.kind, BatchCommand::Kind::Run) << batch.text.toStdString();
        EXPECT_EQ(batch.request.encoder.encoderLocation, c.encoder);
        EXPECT_EQ(batch.request.jobs, c.jobs);
    }
}

}  // namespace
