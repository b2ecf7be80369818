/*
 * Checks the reading of an encoder's console output: bytes go into EncoderOutput through Feed in
 * pieces of any size, and come out as the lines a terminal would show and as the latest progress.
 * Tables cover control sequences and single progress lines. Further tests cover updates split
 * between feeds, bounds on memory and screen size, and the output of a real `lame` run.
 */
#include "EncoderOutput.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WavWriter.h"

namespace {

// Every line gets a newline, the last one too, so an expected screen ends in "\n" even where the
// bytes fed do not.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The screen after feeding `bytes` in pieces of `pieceSize`, so sequences split across reads.
std::string ScreenAfter(const std::string& bytes, std::size_t pieceSize, EncoderOutput& output) {
    // The last piece may be shorter than the others: substr stops at the end of the text.
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        output.Feed(std::string_view(bytes).substr(at, pieceSize));
    }
    return Joined(output.LastLines(1000));
}

std::string RunLame(const std::string& wav) {
    std::string printed;
    // The single quotes keep blanks in the path together, but a path holding a single quote would
    // break the command. `2>&1` joins the error stream, where lame reports its progress, to what
    // the pipe reads.
    FILE* pipe = popen(("lame '" + wav + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return printed;
    }
    char buffer[4096];
    std::size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        printed.append(buffer, count);
    }
    pclose(pipe);
    return printed;
}

struct ScreenCase {
    const char* name;
    std::string bytes;
    std::string screen;
};

void PrintTo(const ScreenCase& row, std::ostream* out) {
    *out << row.name;
}

class EncoderOutputScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(EncoderOutputScreen, ShowsWhatATerminalWouldShow) {
    // One byte at a time splits each control sequence at every possible point; the full size feeds
    // it whole. Both must give the same screen.
    for (const std::size_t pieceSize : {std::size_t{1}, GetParam().bytes.size()}) {
        SCOPED_TRACE(pieceSize);
        EncoderOutput output;
        EXPECT_EQ(ScreenAfter(GetParam().bytes, pieceSize, output), GetParam().screen);
    }
}

// Two rows traced: "ab\bc\td" puts c over b, the tab moves from column 2 to column 8, and six
// blanks stand before the d. In the cursor-up row two moves up lead from the third row to the
// first, so "done" replaces "one" and "two" stays.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EncoderOutputScreen,
    testing::Values(ScreenCase{"PlainLines", "one\ntwo\n", "one\ntwo\n"},
                    ScreenCase{"ReturnOverwritesInPlace", "abcdef\rxy\n", "xycdef\n"},
                    ScreenCase{"EraseToEndOfLine", "abcdef\rxy\x1b[K\n", "xy\n"},
                    ScreenCase{"CursorUpRewritesEarlierLines", "one\ntwo\n\x1b[A\x1b[A\rdone\x1b[K",
                               "done\ntwo\n"},
                    ScreenCase{"ColoursAreDropped", "\x1b[1;32mok\x1b[0m\n", "ok\n"},
                    ScreenCase{"TitleCommandsAreDropped",
                               "\x1b]0;title\x07"
                               "a\x1b]2;more\x1b\\b\n",
                               "ab\n"},
                    ScreenCase{"BackspaceAndTab", "ab\bc\td\n", "ac      d\n"},
                    ScreenCase{"EndlessLinesAreCut", std::string(5000, 'x') + "\n",
                               std::string(1000, 'x') + "\n"},
                    ScreenCase{"FarCursorMovesAreCut", "\x1b[99999Cx\nend\n", "\nend\n"},
                    ScreenCase{"ClearScreenKeepsTheCursorRow", "old\nlines\n\x1b[2Jnew\n",
                               "\n\nnew\n"}),
    [](const testing::TestParamInfo<ScreenCase>& row) { return row.param.name; });

struct ProgressCase {
    const char* name;
    std::string line;
    // Empty for a line that reports no progress, such as the table's header.
    std::optional<EncoderProgress> progress;
};

void PrintTo(const ProgressCase& row, std::ostream* out) {
    *out << row.name;
}

class EncoderProgressLine : public testing::TestWithParam<ProgressCase> {};

TEST_P(EncoderProgressLine, ReadsFramesPercentAndTimeLeft) {
    const std::optional<EncoderProgress> read = ParseProgressLine(GetParam().line);
    // Must stop the test on a mismatch, since the checks below read the expected progress without
    // asking whether there is one.
    ASSERT_EQ(read.has_value(), GetParam().progress.has_value());
    if (read) {
        EXPECT_EQ(read->mp3Frame, GetParam().progress->mp3Frame);
        EXPECT_EQ(read->mp3Frames, GetParam().progress->mp3Frames);
        EXPECT_EQ(read->percent, GetParam().progress->percent);
        EXPECT_EQ(read->secondsLeft, GetParam().progress->secondsLeft);
    }
}

// Time left is in seconds: 1:02:03 is 3600 + 120 + 3 = 3723, and 101 h is 101 * 3600 = 363600. A
// blank total or a blank time gives an empty value, while a line whose columns hold headings gives
// no progress at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, EncoderProgressLine,
    testing::Values(
        ProgressCase{"Minutes",
                     "   100/767    (13%)|    0:00/    0:00|    0:00/    0:00|   138.74x|    0:05 ",
                     EncoderProgress{100, 767, 13, 5}},
        ProgressCase{"Hours",
                     " 20000/99999  (20%)|    1:00/    5:00|    1:00/    5:00|   1.0000x| 1:02:03 ",
                     EncoderProgress{20000, 99999, 20, 3723}},
        ProgressCase{"ManyHours",
                     "     5/999999 ( 0%)|    0:00/     :  |    0:00/     :  |   1.0000x|   101 h ",
                     EncoderProgress{5, 999999, 0, 363600}},
        ProgressCase{"LengthUnknown",
                     "     0/       ( 0%)|    0:00/     :  |    0:00/     :  |         x|     :  ",
                     EncoderProgress{0, std::nullopt, 0, std::nullopt}},
        ProgressCase{"Header",
                     "    Frame          |  CPU time/estim | REAL time/estim | play/CPU |    ETA ",
                     std::nullopt},
        ProgressCase{"OtherText", "Encoding as 44.1 kHz j-stereo MPEG-1 Layer III (11x) 128 kbps",
                     std::nullopt}),
    [](const testing::TestParamInfo<ProgressCase>& row) { return row.param.name; });

TEST(EncoderOutput, KeepsTheLatestProgressAcrossOtherOutput) {
    EncoderOutput output;
    output.Feed("\r  10/100   (10%)|    0:00/    0:00|    0:00/    0:00|   1.0000x|    0:09 \n");
    // The cursor goes back up to the progress line and the new text breaks off inside its
    // percentage. Until the rest arrives, the last complete figure, 10, must be the answer.
    output.Feed("bar line\x1b[K\n\x1b[A\x1b[A\r  50/100   (5");
    ASSERT_TRUE(output.Progress());
    EXPECT_EQ(output.Progress()->percent, 10);
    output.Feed("0%)|    0:00/    0:00|    0:00/    0:00|   1.0000x|    0:04 \n");
    EXPECT_EQ(output.Progress()->percent, 50);
    EXPECT_EQ(output.Progress()->secondsLeft, 4);
}

TEST(EncoderOutput, LastLinesLeavesOutTrailingBlanks) {
    EncoderOutput output;
    // The empty line and the one holding only blanks are dropped before the two lines are counted;
    // otherwise the result would be blank.
    output.Feed("a\nb\nc\n\n   \n");
    EXPECT_EQ(output.LastLines(2), (std::vector<std::string>{"b", "c"}));
}

// Heap and large mapped blocks alike.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(EncoderOutput, MemoryStaysBoundedWhateverIsFed) {
    {
        // Under a sanitizer's allocator the C library's heap figures stay still.
        const std::size_t before = HeapInUse();
        // 4 MiB that must show in the figures if they work at all. The enclosing scope frees it
        // before the floods are measured.
        const std::vector<char> probe(4 << 20, 'x');
        if (HeapInUse() - before < probe.size()) {
            GTEST_SKIP() << "this allocator does not report the heap in use";
        }
    }
    const struct {
        const char* name;
        std::string piece;
    } kFloods[] = {
        {"endless line", "x"},
        {"line rewritten by backspaces", "x\b"},
        {"tabs", "\t"},
        {"endless control sequence", "\x1b[" + std::string(100, '1')},
        {"many lines", "line\n"},
        {"progress lines",
         "  1234/99999 ( 1%)|    0:01/    1:23|    0:01/    1:23|   12.345x|    1:22 \r"},
    };
    // Keeping what is fed would cost about 8 MiB, eight times the growth allowed below.
    constexpr std::size_t kFedBytes = 8 << 20;
    constexpr std::size_t kChunkBytes = 64 << 10;
    for (const auto& flood : kFloods) {
        SCOPED_TRACE(flood.name);
        std::string chunk;
        while (chunk.size() < kChunkBytes) {
            chunk += flood.piece;
        }
        EncoderOutput output;
        // The first chunk lets buffers reach their working size, so that the figure taken next
        // leaves only later growth to be measured.
        output.Feed(chunk);
        const std::size_t before = HeapInUse();
        for (std::size_t fed = 0; fed < kFedBytes; fed += chunk.size()) {
            output.Feed(chunk);
        }
        // The heap may also have shrunk. Subtracting the smaller figure then gives 0, where a
        // plain unsigned difference would wrap to a huge number.
        EXPECT_LT(HeapInUse() - std::min(before, HeapInUse()), std::size_t{1} << 20);
        // Progress still reads after the flood.
        output.Feed(
            "\r  50/100   (50%)|    0:00/    0:00|    0:00/    0:00|   1.0000x|    0:04 \n");
        ASSERT_TRUE(output.Progress());
        EXPECT_EQ(output.Progress()->percent, 50);
    }
}

// A terminal keeps its cursor on its screen, a few hundred lines at most, however far a sequence
// moves it.
TEST(EncoderOutput, AFarCursorJumpKeepsTheScreenSmall) {
    EncoderOutput output;
    output.Feed("top\n");
    for (int jump = 0; jump < 3; ++jump) {
        // Taken literally, three such jumps would make some 300,000 rows.
        output.Feed("\x1b[99999Bfar down\n");
    }
    // Asks for 1,048,576 lines, more than the jumps could make, so that the limit checked next
    // comes from the screen and not from this request.
    const std::vector<std::string> lines = output.LastLines(std::size_t{1} << 20);
    EXPECT_LE(lines.size(), 1000u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "far down");
}

TEST(EncoderOutput, ReadsTheRealEncodersOutput) {
    TempDir dir;
    const std::string wav = dir.File("tone.wav");
    WriteWav(wav, {.milliseconds = 4000});
    const std::string printed = RunLame(wav);
    // Stops here, with the text printed, if `lame` is not installed or the run ended early; the
    // checks below would mean nothing then.
    ASSERT_NE(printed.find("Writing LAME Tag"), std::string::npos) << printed;

    // Pieces of five bytes cut through sequences and progress lines at changing places.
    for (const std::size_t pieceSize : {std::size_t{5}, printed.size()}) {
        SCOPED_TRACE(pieceSize);
        EncoderOutput output;
        const std::string screen = ScreenAfter(printed, pieceSize, output);
        ASSERT_TRUE(output.Progress());
        EXPECT_EQ(output.Progress()->percent, 100);
        EXPECT_EQ(output.Progress()->mp3Frames, output.Progress()->mp3Frame);
        EXPECT_EQ(output.Progress()->secondsLeft, 0);
        // A leftover escape or carriage return would mean that a sequence was shown as text
        // instead of being carried out.
        EXPECT_EQ(screen.find_first_of("\x1b\r"), std::string::npos) << screen;
        // The progress block is redrawn in place, so its header appears once.
        EXPECT_EQ(screen.find("CPU time/estim"), screen.rfind("CPU time/estim")) << screen;
        EXPECT_NE(screen.find("Writing LAME Tag...done"), std::string::npos) << screen;
    }
}

}  // namespace
