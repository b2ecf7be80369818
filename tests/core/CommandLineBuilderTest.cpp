/*
 * Checks how encoder settings become a command line, mostly through one table whose rows change a
 * fresh copy of the starting settings and give either the whole expected text or the field that
 * stops the build. Because whole texts are compared, a row pins the order of the options as well
 * as their presence. The last test looks at the same result in its split form, location and option
 * words, which the joined text cannot tell apart.
 */
#include "CommandLineBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The state the main window starts in.
EncoderOptions InitialSettings() {
    // Fields not set here keep the defaults of EncoderOptions. The first row's text, `lame -m s -h
    // -v -V 0 -p`, shows that none of those defaults adds an option.
    EncoderOptions options;
    options.encoderLocation = "lame";
    options.stereo = true;
    options.higherQuality = true;
    options.enableVbr = true;
    // Made, not assigned: GCC 12 at -O2 takes the assignment of a one-character literal to a
    // string for an overlapping copy (-Wrestrict).
    options.vbrQuality = std::string("0");
    options.crcProtection = true;
    return options;
}

// A row expects either a command's text or the field that stopped the build.
struct BuildCase {
    const char* name;
    // A plain function pointer, so the lambdas in the rows cannot capture anything. That is why
    // the long-location row builds its string again instead of using `longLocation`.
    void (*change)(EncoderOptions&);
    // Empty in the failing rows: a build that stops must give no partial command.
    std::string text;
    // Rows that succeed leave this out, and the empty value is then itself compared with
    // FailedField().
    std::optional<NumericField> failed = std::nullopt;
};

TEST(CommandLineBuilderTest, Table) {
    // 5 + 300 + 5 = 310 characters, so that a shorter fixed-size buffer on the way would show up
    // as a cut text.
    const std::string longLocation = "/opt/" + std::string(300, 'x') + "/lame";
    const std::vector<BuildCase> cases = {
        {"initial settings", [](EncoderOptions&) {}, "lame -m s -h -v -V 0 -p"},
        {"mono",
         [](EncoderOptions& o) {
             o.stereo = false;
             o.mono = true;
         },
         "lame -m m -h -v -V 0 -p"},
        {"joint stereo",
         [](EncoderOptions& o) {
             o.stereo = false;
             o.jointStereo = true;
         },
         "lame -m j -h -v -V 0 -p"},
        {"mid/side stereo",
         [](EncoderOptions& o) {
             o.stereo = false;
             o.midSideStereo = true;
         },
         "lame -m f -h -v -V 0 -p"},
        {"no channel mode", [](EncoderOptions& o) { o.stereo = false; }, "lame -h -v -V 0 -p"},
        {"two modes: the first in order wins",
         [](EncoderOptions& o) {
             // Stereo is still on from the initial settings, so three modes are set here and only
             // `-m s` comes out.
             o.midSideStereo = true;
             o.jointStereo = true;
         },
         "lame -m s -h -v -V 0 -p"},
        {"disable psycho-accoustics", [](EncoderOptions& o) { o.disablePsychoAcoustics = true; },
         "lame -m s -f -h -v -V 0 -p"},
        {"disable band 21 cutoff", [](EncoderOptions& o) { o.disableBand21Cutoff = true; },
         "lame -m s -k -h -v -V 0 -p"},
        {"allow block types", [](EncoderOptions& o) { o.allowBlockTypes = true; },
         "lame -m s -d -h -v -V 0 -p"},
        {"higher quality off", [](EncoderOptions& o) { o.higherQuality = false; },
         "lame -m s -v -V 0 -p"},
        {"swap bytes", [](EncoderOptions& o) { o.swapBytes = true; }, "lame -m s -h -v -V 0 -x -p"},
        {"CRC error protection off", [](EncoderOptions& o) { o.crcProtection = false; },
         "lame -m s -h -v -V 0"},
        {"mark as copyrighted", [](EncoderOptions& o) { o.markCopyrighted = true; },
         "lame -m s -h -v -V 0 -p -c"},
        {"mark as copy", [](EncoderOptions& o) { o.markCopy = true; },
         "lame -m s -h -v -V 0 -p -o"},
        {"every option, in order",
         [](EncoderOptions& o) {
             // Switches on everything that adds a word without clashing, which fixes the relative
             // order of all the options after `-m s` in one text.
             o.disablePsychoAcoustics = o.disableBand21Cutoff = o.allowBlockTypes = true;
             o.swapBytes = o.markCopyrighted = o.markCopy = true;
             o.bitrate = "128";
             o.resample = true;
             o.resampleRate = "44.1";
         },
         "lame -m s -f -k -d -h -v -V 0 -b 128 --resample 44.1 -x -p -c -o"},
        {"vbr off: the quality is not read",
         [](EncoderOptions& o) {
             // "abc" stops the build when VBR is on, as a later row shows. With VBR off both `-v`
             // and `-V` disappear and the bad text goes unnoticed.
             o.enableVbr = false;
             o.vbrQuality = "abc";
         },
         "lame -m s -h -p"},
        {"vbr with an empty quality", [](EncoderOptions& o) { o.vbrQuality = ""; },
         "lame -m s -h -v -p"},
        {"vbr quality led by a blank", [](EncoderOptions& o) { o.vbrQuality = " 5"; },
         "lame -m s -h -v -V  5 -p"},
        {"bitrate", [](EncoderOptions& o) { o.bitrate = "128"; }, "lame -m s -h -v -V 0 -b 128 -p"},
        {"bitrate without vbr",
         [](EncoderOptions& o) {
             o.enableVbr = false;
             o.bitrate = "128";
         },
         "lame -m s -h -b 128 -p"},
        {"resample checked",
         [](EncoderOptions& o) {
             o.resample = true;
             o.resampleRate = "44.1";
         },
         "lame -m s -h -v -V 0 --resample 44.1 -p"},
        {"resample checked, empty rate", [](EncoderOptions& o) { o.resample = true; },
         "lame -m s -h -v -V 0 -p"},
        {"resample unchecked: the rate is not read",
         [](EncoderOptions& o) { o.resampleRate = "abc"; }, "lame -m s -h -v -V 0 -p"},
        {"empty encoder location", [](EncoderOptions& o) { o.encoderLocation = ""; },
         " -m s -h -v -V 0 -p"},
        {"encoder location with blanks",
         [](EncoderOptions& o) { o.encoderLocation = "/opt/my encoders/lame"; },
         "/opt/my encoders/lame -m s -h -v -V 0 -p"},
        {"a long location is kept whole",
         [](EncoderOptions& o) { o.encoderLocation = "/opt/" + std::string(300, 'x') + "/lame"; },
         longLocation + " -m s -h -v -V 0 -p"},
        {"quality fails", [](EncoderOptions& o) { o.vbrQuality = "5 "; }, "",
         NumericField::VbrQuality},
        {"bitrate fails, later options dropped",
         [](EncoderOptions& o) {
             // The two switches after the bad bitrate would add `-x` and `-o`; the empty text
             // shows that nothing is built around the failure.
             o.bitrate = "12x";
             o.swapBytes = o.markCopy = true;
         },
         "", NumericField::Bitrate},
        {"resample fails",
         [](EncoderOptions& o) {
             o.resample = true;
             // A decimal comma is refused, where the point in "44.1" passes.
             o.resampleRate = "44,1";
         },
         "", NumericField::ResampleRate},
        {"bitrate and quality fail: only the quality message",
         [](EncoderOptions& o) {
             // Both fields are bad. The quality comes before the bitrate in the command, and it is
             // the one reported.
             o.vbrQuality = "abc";
             o.bitrate = "12x";
         },
         "", NumericField::VbrQuality},
        {"bitrate and resample fail: only the bitrate message",
         [](EncoderOptions& o) {
             o.bitrate = "12x";
             o.resample = true;
             o.resampleRate = "4x";
         },
         "", NumericField::Bitrate},
        {"bitrate fails without vbr",
         [](EncoderOptions& o) {
             o.enableVbr = false;
             o.bitrate = "2e38";
         },
         "", NumericField::Bitrate},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so that one row's change cannot reach the next.
        EncoderOptions options = InitialSettings();
        c.change(options);
        CommandLine line = BuildCommandLine(options);
        EXPECT_EQ(line.Text(), c.text);
        EXPECT_EQ(line.IsError(), c.failed.has_value());
        // Compares two optionals: a failing row must name the right field, and a successful one
        // must name none.
        EXPECT_EQ(line.FailedField(), c.failed);
    }
}

// The location travels as one argument, blanks and all; the blanks of the options only
// separate words.
TEST(CommandLineBuilderTest, LocationAndOptionWordsStayApart) {
    EncoderOptions options = InitialSettings();
    // Splitting the joined text at blanks would tear this into `/opt/my` and `encoders/lame`, so
    // the location has to be kept apart from the options.
    options.encoderLocation = "/opt/my encoders/lame";
    // In the joined text this gives `-V  5` with two blanks. The word list must hold a plain "5",
    // with no blank in it and no empty word before it.
    options.vbrQuality = " 5";
    options.bitrate = "128";
    CommandLine line = BuildCommandLine(options);
    EXPECT_EQ(line.Location(), "/opt/my encoders/lame");
    EXPECT_EQ(line.OptionWords(),
              (std::vector<std::string>{"-m", "s", "-h", "-v", "-V", "5", "-b", "128", "-p"}));
}

}  // namespace
