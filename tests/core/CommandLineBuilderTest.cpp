#include "CommandLineBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kVbrError = "!!! ERROR at vbr quality settings: only numeric values are allowed";
const std::string kBitrateError = "!!! ERROR at bitrate settings: only numeric values are allowed";
const std::string kResampleError =
    "!!! ERROR at resample settings: only numeric values are allowed";

// The state the main window starts in.
EncoderOptions InitialSettings() {
    EncoderOptions options;
    options.encoderLocation = "lame";
    options.stereo = true;
    options.higherQuality = true;
    options.enableVbr = true;
    options.vbrQuality = "0";
    options.crcProtection = true;
    return options;
}

struct BuildCase {
    const char* name;
    void (*change)(EncoderOptions&);
    std::string text;
    bool isError;
};

TEST(CommandLineBuilderTest, Table) {
    const std::string longLocation = "/opt/" + std::string(300, 'x') + "/lame";
    const std::vector<BuildCase> cases = {
        {"initial settings", [](EncoderOptions&) {}, "lame -m s -h -v -V 0 -p", false},
        {"mono",
         [](EncoderOptions& o) {
             o.stereo = false;
             o.mono = true;
         },
         "lame -m m -h -v -V 0 -p", false},
        {"joint stereo",
         [](EncoderOptions& o) {
             o.stereo = false;
             o.jointStereo = true;
         },
         "lame -m j -h -v -V 0 -p", false},
        {"mid/side stereo",
         [](EncoderOptions& o) {
             o.stereo = false;
             o.midSideStereo = true;
         },
         "lame -m f -h -v -V 0 -p", false},
        {"no channel mode", [](EncoderOptions& o) { o.stereo = false; }, "lame -h -v -V 0 -p",
         false},
        {"two modes: the first in order wins",
         [](EncoderOptions& o) {
             o.midSideStereo = true;
             o.jointStereo = true;
         },
         "lame -m s -h -v -V 0 -p", false},
        {"disable psycho-accoustics", [](EncoderOptions& o) { o.disablePsychoAcoustics = true; },
         "lame -m s -f -h -v -V 0 -p", false},
        {"disable band 21 cutoff", [](EncoderOptions& o) { o.disableBand21Cutoff = true; },
         "lame -m s -k -h -v -V 0 -p", false},
        {"allow block types", [](EncoderOptions& o) { o.allowBlockTypes = true; },
         "lame -m s -d -h -v -V 0 -p", false},
        {"higher quality off", [](EncoderOptions& o) { o.higherQuality = false; },
         "lame -m s -v -V 0 -p", false},
        {"swap bytes", [](EncoderOptions& o) { o.swapBytes = true; }, "lame -m s -h -v -V 0 -x -p",
         false},
        {"CRC error protection off", [](EncoderOptions& o) { o.crcProtection = false; },
         "lame -m s -h -v -V 0", false},
        {"mark as copyrighted", [](EncoderOptions& o) { o.markCopyrighted = true; },
         "lame -m s -h -v -V 0 -p -c", false},
        {"mark as copy", [](EncoderOptions& o) { o.markCopy = true; }, "lame -m s -h -v -V 0 -p -o",
         false},
        {"every option, in order",
         [](EncoderOptions& o) {
             o.disablePsychoAcoustics = o.disableBand21Cutoff = o.allowBlockTypes = true;
             o.swapBytes = o.markCopyrighted = o.markCopy = true;
             o.bitrate = "128";
             o.resample = true;
             o.resampleRate = "44.1";
         },
         "lame -m s -f -k -d -h -v -V 0 -b 128 --resample 44.1 -x -p -c -o", false},
        {"vbr off: the quality is not read",
         [](EncoderOptions& o) {
             o.enableVbr = false;
             o.vbrQuality = "abc";
         },
         "lame -m s -h -p", false},
        {"vbr with an empty quality", [](EncoderOptions& o) { o.vbrQuality = ""; },
         "lame -m s -h -v -p", false},
        {"vbr quality led by a blank", [](EncoderOptions& o) { o.vbrQuality = " 5"; },
         "lame -m s -h -v -V  5 -p", false},
        {"bitrate", [](EncoderOptions& o) { o.bitrate = "128"; }, "lame -m s -h -v -V 0 -b 128 -p",
         false},
        {"bitrate without vbr",
         [](EncoderOptions& o) {
             o.enableVbr = false;
             o.bitrate = "128";
         },
         "lame -m s -h -b 128 -p", false},
        {"resample checked",
         [](EncoderOptions& o) {
             o.resample = true;
             o.resampleRate = "44.1";
         },
         "lame -m s -h -v -V 0 --resample 44.1 -p", false},
        {"resample checked, empty rate", [](EncoderOptions& o) { o.resample = true; },
         "lame -m s -h -v -V 0 -p", false},
        {"resample unchecked: the rate is not read",
         [](EncoderOptions& o) { o.resampleRate = "abc"; }, "lame -m s -h -v -V 0 -p", false},
        {"empty encoder location", [](EncoderOptions& o) { o.encoderLocation = ""; },
         " -m s -h -v -V 0 -p", false},
        {"encoder location with blanks",
         [](EncoderOptions& o) { o.encoderLocation = "/opt/my encoders/lame"; },
         "/opt/my encoders/lame -m s -h -v -V 0 -p", false},
        {"a long location is kept whole",
         [](EncoderOptions& o) { o.encoderLocation = "/opt/" + std::string(300, 'x') + "/lame"; },
         longLocation + " -m s -h -v -V 0 -p", false},
        {"quality fails", [](EncoderOptions& o) { o.vbrQuality = "5 "; }, kVbrError, true},
        {"bitrate fails, later options dropped",
         [](EncoderOptions& o) {
             o.bitrate = "12x";
             o.swapBytes = o.markCopy = true;
         },
         kBitrateError, true},
        {"resample fails",
         [](EncoderOptions& o) {
             o.resample = true;
             o.resampleRate = "44,1";
         },
         kResampleError, true},
        {"bitrate and quality fail: only the quality message",
         [](EncoderOptions& o) {
             o.vbrQuality = "abc";
             o.bitrate = "12x";
         },
         kVbrError, true},
        {"bitrate and resample fail: only the bitrate message",
         [](EncoderOptions& o) {
             o.bitrate = "12x";
             o.resample = true;
             o.resampleRate = "x";
         },
         kBitrateError, true},
        {"bitrate fails without vbr",
         [](EncoderOptions& o) {
             o.enableVbr = false;
             o.bitrate = "2e38";
         },
         kBitrateError, true},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        EncoderOptions options = InitialSettings();
        c.change(options);
        CommandLine line = BuildCommandLine(options);
        EXPECT_EQ(line.Text(), c.text);
        EXPECT_EQ(line.IsError(), c.isError);
    }
}

// The location travels as one argument, blanks and all; the blanks of the options only
// separate words.
TEST(CommandLineBuilderTest, LocationAndOptionWordsStayApart) {
    EncoderOptions options = InitialSettings();
    options.encoderLocation = "/opt/my encoders/lame";
    options.vbrQuality = " 5";
    options.bitrate = "128";
    CommandLine line = BuildCommandLine(options);
    EXPECT_EQ(line.Location(), "/opt/my encoders/lame");
    EXPECT_EQ(line.OptionWords(),
              (std::vector<std::string>{"-m", "s", "-h", "-v", "-V", "5", "-b", "128", "-p"}));
}

}  // namespace
