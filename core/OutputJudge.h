#pragma once
// Judges a finished encoder output against its source, away from the caller's thread: is it a
// whole MP3, and does it hold all of the source's sound at its level. Reading the sound and
// where the work runs are left to implementations; what follows from a verdict is the caller's.

#include <cstdint>
#include <optional>
#include <string>

enum class Verdict {
    Matches,          // all of the source's sound, at its level
    NotWholeMp3,      // cut, or no MP3 at all
    Shorter,          // less sound than the source's bytes hold
    Longer,           // more sound than the source's bytes hold
    LevelDiffers,     // the level is off by more than a few dB
    HeaderDisagrees,  // the MP3 holds all of the bytes' sound, but the source's header says else
    SourceUnreadable,
    Mp3Unreadable,
    SoundDiffers,   // of the right length and level, but not the source's sound from some point
    HeaderDamaged,  // the source's header hides its sound, so there is nothing to compare
};

struct Judgement {
    // A verdict alone, for every kind but SoundDiffers.
    Judgement(Verdict kind = Verdict::Mp3Unreadable, std::uint32_t from = 0)
        : verdict(kind), differsFrom(from) {}

    Verdict verdict;
    std::uint32_t differsFrom;  // for SoundDiffers: the second where the first window failed

    friend bool operator==(const Judgement&, const Judgement&) = default;
};

using JudgementId = std::uint64_t;
inline constexpr JudgementId kNoJudgement = 0;

class OutputJudge {
  public:
    virtual ~OutputJudge() = default;

    // Starts judging `mp3` against `source` and returns at once.
    virtual JudgementId Judge(const std::string& source, const std::string& mp3) = 0;
    // Nothing while the judgement runs; afterwards its verdict. Mp3Unreadable for unknown ids.
    virtual std::optional<Judgement> Result(JudgementId id) const = 0;
    // The caller has read the verdict and will not ask again.
    virtual void Forget(JudgementId id) = 0;
};
