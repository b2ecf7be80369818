// The comparison's bounds against the real encoder: at every option row of the read-back's
// tables, every kind of sound encoded honestly matches, and every damage a misbehaving encoder
// makes of a song fails.
#include <gtest/gtest.h>

#include "JudgeOutput.h"
#include "OptionRows.h"
#include "RunLame.h"
#include "SoundKinds.h"
#include "TempDir.h"

namespace {

// Long enough for the last two seconds to be silenced, and for the silenced second in the middle
// to straddle two windows.
constexpr double kSeconds = 3.05;

class SoundComparisonCalibration : public testing::TestWithParam<OptionRow> {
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

INSTANTIATE_TEST_SUITE_P(RealEncoder, SoundComparisonCalibration, testing::ValuesIn(kOptionRows),
                         [](const testing::TestParamInfo<OptionRow>& row) {
                             return row.param.name;
                         });

}  // namespace
