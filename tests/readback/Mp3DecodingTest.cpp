// What the decoder tells of the real encoder's outputs: the band the LAME tag records, whether
// the decoding is gapless, and the stretch of samples it hands on.
#include "Mp3Decoding.h"

#include <gtest/gtest.h>

#include "RunLame.h"
#include "SoundKinds.h"
#include "TempDir.h"

namespace {

TEST(Mp3DecodingTest, ReadsTheBandAndHandsOnTheStretchAskedFor) {
    const struct {
        const char* options;
        int lowpass;
        bool gapless;
    } kCases[] = {
        {"-m s -h -v -V 0 -p", 22100, true},
        {"-b 128", 17000, true},
        {"-b 24", 3900, true},
        // The lowest bitrates leave no room for the tag frame.
        {"-b 8", 0, false},
    };
    TempDir dir;
    WriteSound(dir.File("song.wav"), MakeSound(SoundKind::Music, 1.0));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(RunLame(c.options, dir.File("song.wav"), dir.File("song.mp3")), 0);
        const auto decoding = Mp3Decoding::Open(dir.File("song.mp3"));
        ASSERT_NE(decoding, nullptr);
        EXPECT_EQ(decoding->Layout().lowpassHz, c.lowpass);
        EXPECT_EQ(decoding->Layout().gapless, c.gapless);
        const auto channels = static_cast<std::size_t>(decoding->Layout().channels);
        std::size_t handed = 0;
        double sum = 0;
        const auto measure = decoding->Measure(100, 3000, {}, [&](std::span<const float> block) {
            handed += block.size();
            for (const float s : block) {
                sum += static_cast<double>(s) * s;
            }
        });
        ASSERT_TRUE(measure);
        EXPECT_EQ(handed, 3000 * channels);
        EXPECT_NEAR(measure->meanSquare, sum / static_cast<double>(handed), 1e-9);
    }
}

}  // namespace
