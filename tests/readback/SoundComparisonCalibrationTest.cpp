// The comparison's bounds against the real encoder: at every option row of the read-back's
// tables, every kind of sound encoded honestly matches, and every damage a misbehaving encoder
// makes of a song fails.
#include <gtest/gtest.h>

#include "JudgeOutput.h"
#include "RunLame.h"
#include "SoundKinds.h"
#include "TempDir.h"

namespace {

struct Row {
    const char* name;
    const char* options;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// Long enough for the last two seconds to be silenced, and for the silenced second in the middle
// to straddle two windows.
constexpr double kSeconds = 3.05;

class SoundComparisonCalibration : public testing::TestWithParam<Row> {
  protected:
    Judgement EncodeAndJudge(const Sound& source, const Sound& encoded) {
        const std::string original = dir_.File("source.wav");
        const std::string input = dir_.File("input.wav");
        WriteSound(original, source);
        WriteSound(input, encoded);
        EXPECT_EQ(RunLame(GetParam().options, input, dir_.File("out.mp3")), 0);
        return JudgeOutput(original, dir_.File("out.mp3"));
    }

    TempDir dir_;
};

TEST_P(SoundComparisonCalibration, EveryHonestMp3MatchesAndEveryDamageFails) {
    for (const auto& [name, kind] :
         {std::pair{"music", SoundKind::Music}, std::pair{"speech", SoundKind::Speech},
          std::pair{"pink noise", SoundKind::PinkNoise},
          std::pair{"sine sweep", SoundKind::SineSweep},
          std::pair{"near silence", SoundKind::NearSilence},
          std::pair{"transients", SoundKind::Transients}}) {
        SCOPED_TRACE(name);
        const Sound sound = MakeSound(kind, kSeconds);
        EXPECT_EQ(EncodeAndJudge(sound, sound), Judgement(Verdict::Matches));
    }
    const Sound song = MakeSound(SoundKind::Music, kSeconds);
    for (const auto& [name, damage] :
         {std::pair{"noise", Damage::Noise}, std::pair{"backwards", Damage::Backwards},
          std::pair{"pitch up", Damage::PitchUp}, std::pair{"sped up", Damage::SpedUp},
          std::pair{"channel zeroed", Damage::ChannelZeroed},
          std::pair{"left only", Damage::LeftOnly},
          std::pair{"silent second", Damage::SilentSecond},
          std::pair{"last two silent", Damage::LastTwoSilent},
          std::pair{"last 40 % silent", Damage::LastFortySilent},
          std::pair{"labelled 48 kHz", Damage::LabelledFaster}}) {
        SCOPED_TRACE(name);
        const Verdict verdict = EncodeAndJudge(song, Damaged(song, damage)).verdict;
        EXPECT_NE(verdict, Verdict::Matches);
        EXPECT_NE(verdict, Verdict::HeaderDisagrees);
    }
}

// The option rows of the read-back's tables of the real encoder.
INSTANTIATE_TEST_SUITE_P(
    RealEncoder, SoundComparisonCalibration,
    testing::Values(
        Row{"WindowDefaults", "-m s -h -v -V 0 -p"}, Row{"Cbr8", "-b 8"}, Row{"Cbr16", "-b 16"},
        Row{"Cbr24", "-b 24"}, Row{"Cbr32", "-b 32"}, Row{"Cbr40", "-b 40"}, Row{"Cbr48", "-b 48"},
        Row{"Cbr56", "-b 56"}, Row{"Cbr64", "-b 64"}, Row{"Cbr80", "-b 80"}, Row{"Cbr96", "-b 96"},
        Row{"Cbr112", "-b 112"}, Row{"Cbr128", "-b 128"}, Row{"Cbr144", "-b 144"},
        Row{"Cbr160", "-b 160"}, Row{"Cbr192", "-b 192"}, Row{"Cbr224", "-b 224"},
        Row{"Cbr256", "-b 256"}, Row{"Cbr320", "-b 320"}, Row{"Vbr0", "-v -V 0"},
        Row{"Vbr1", "-v -V 1"}, Row{"Vbr2", "-v -V 2"}, Row{"Vbr3", "-v -V 3"},
        Row{"Vbr4", "-v -V 4"}, Row{"Vbr5", "-v -V 5"}, Row{"Vbr6", "-v -V 6"},
        Row{"Vbr7", "-v -V 7"}, Row{"Vbr8", "-v -V 8"}, Row{"Vbr9", "-v -V 9"},
        Row{"VbrLeast8", "-v -V 5 -b 8"}, Row{"VbrLeast64", "-v -V 2 -b 64"},
        Row{"To8k", "--resample 8"}, Row{"To11k", "--resample 11.025"},
        Row{"To12k", "--resample 12"}, Row{"To16k", "--resample 16"},
        Row{"To22k", "--resample 22.05"}, Row{"To24k", "--resample 24"},
        Row{"To32k", "--resample 32"}, Row{"To44k", "--resample 44.1"},
        Row{"To48k", "--resample 48"}, Row{"Cbr8To11k", "-b 8 --resample 11.025"},
        Row{"Cbr24To12k", "-b 24 --resample 12"}, Row{"Cbr48To24k", "-b 48 --resample 24"},
        Row{"Cbr40To32k", "-b 40 --resample 32"}, Row{"Cbr32To48k", "-b 32 --resample 48"},
        Row{"Mono", "-m m"}, Row{"Stereo", "-m s"}, Row{"JointStereo", "-m j"},
        Row{"MidSide", "-m f"}, Row{"MonoCbr8", "-m m -b 8"}, Row{"HigherQuality", "-h"},
        Row{"NoPsychoAcoustics", "-f"}, Row{"NoBand21Cutoff", "-k"}, Row{"BlockTypes", "-d"},
        Row{"Crc", "-p"}, Row{"CrcCbr8", "-p -b 8"}, Row{"CopyrightAndCopy", "-c -o"}),
    [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

}  // namespace
