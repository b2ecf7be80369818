/*
 * Pins the rules for starting an encoder run: the output names derived from a source name, the
 * window state and niceness behind a priority position, and the program and argument list of a
 * launch. Names go through two steps, first the one the encoder writes, then the one without the
 * source's extension. The launch test expects the first of these as the last argument.
 */
#include "EncoderContract.h"

#include <gtest/gtest.h>

namespace {

struct NamingCase {
    const char* label;
    const char* name;
    const char* produced;
    const char* final;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing row.
void PrintTo(const NamingCase& c, std::ostream* out) {
    *out << c.label;
}

class OutputNamingTest : public testing::TestWithParam<NamingCase> {};

TEST_P(OutputNamingTest, ProducedAndFinalNames) {
    const NamingCase& c = GetParam();
    EXPECT_EQ(ProducedName(c.name), c.produced);
    // FinalName is given the produced name, not the source: `SONG.WAV.mp3` loses its inner `.WAV`,
    // while `.wav.mp3` stays whole because a leading dot starts no extension.
    EXPECT_EQ(FinalName(ProducedName(c.name)), c.final);
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputNamingTest,
    testing::Values(NamingCase{"ThreeLetterExtension", "SONG.WAV", "SONG.WAV.mp3", "SONG.mp3"},
                    NamingCase{"FourLetterExtension", "be.aiff", "be.aiff.mp3", "be.mp3"},
                    NamingCase{"OneLetterExtension", "a.b", "a.b.mp3", "a.mp3"},
                    NamingCase{"NoExtension", "SONG", "SONG.mp3", "SONG.mp3"},
                    NamingCase{"OnlyTheLastDot", "live.2024.wav", "live.2024.wav.mp3",
                               "live.2024.mp3"},
                    NamingCase{"LeadingDotIsNoExtension", ".wav", ".wav.mp3", ".wav.mp3"},
                    NamingCase{"Utf8Name", "Mötley.wav", "Mötley.wav.mp3", "Mötley.mp3"},
                    NamingCase{"Utf8Extension", "song.wäv", "song.wäv.mp3", "song.mp3"}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(PriorityTest, PositionsGiveShowStateAndNiceness) {
    const struct {
        int position;
        ShowState show;
        int niceness;
    } kExpected[] = {{0, ShowState::Hide, 19},
                     {1, ShowState::Minimize, 15},
                     {2, ShowState::ShowNoActivate, 10},
                     {3, ShowState::ShowMinimized, 5},
                     {4, ShowState::Restore, 0}};
    for (const auto& expected : kExpected) {
        SCOPED_TRACE(expected.position);
        const auto settings = SettingsForPriority(expected.position);
        ASSERT_TRUE(settings.has_value());
        EXPECT_EQ(settings->showState, expected.show);
        EXPECT_EQ(settings->niceness, expected.niceness);
    }
    // Positions run from 0 to 4; the neighbours on either side give an empty result, not a clamped
    // one.
    EXPECT_FALSE(SettingsForPriority(-1));
    EXPECT_FALSE(SettingsForPriority(5));
}

TEST(LaunchRequestTest, LocationIsOneProgramAndOptionBlanksSeparateWords) {
    // The leading blank and the double blank must not turn into empty arguments. The source path,
    // by contrast, stays one argument with its blank and quotes unescaped.
    const CommandLine command = CommandLine::Command("/opt/my encoders/lame", " -m s -V  5 -p");
    const LaunchRequest request =
        MakeLaunchRequest(command, "/music/a \"b\".WAV", {ShowState::ShowNoActivate, 10});
    EXPECT_EQ(request.program, "/opt/my encoders/lame");
    EXPECT_EQ(request.arguments,
              (std::vector<std::string>{"-m", "s", "-V", "5", "-p", "/music/a \"b\".WAV",
                                        "/music/a \"b\".WAV.mp3"}));
    EXPECT_EQ(request.niceness, 10);
    EXPECT_EQ(request.showState, ShowState::ShowNoActivate);
}

}  // namespace
