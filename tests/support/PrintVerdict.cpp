/*
 * Turns verdicts into words for GoogleTest, which finds the PrintTo overloads through their
 * argument's type; both go through NameOf, so a verdict reads the same alone and inside a
 * judgement.
 */
#include "PrintVerdict.h"

namespace {

// A switch rather than a table, so that a verdict added later cannot be read past a table's end.
const char* NameOf(Verdict verdict) {
    switch (verdict) {
        case Verdict::Matches:
            return "Matches";
        case Verdict::NotWholeMp3:
            return "NotWholeMp3";
        case Verdict::Shorter:
            return "Shorter";
        case Verdict::Longer:
            return "Longer";
        case Verdict::LevelDiffers:
            return "LevelDiffers";
        case Verdict::HeaderDisagrees:
            return "HeaderDisagrees";
        case Verdict::SourceUnreadable:
            return "SourceUnreadable";
        case Verdict::Mp3Unreadable:
            return "Mp3Unreadable";
        case Verdict::SoundDiffers:
            return "SoundDiffers";
        case Verdict::HeaderDamaged:
            return "HeaderDamaged";
    }
    // Reached by a value without a case. With no default label above, the compiler can still warn
    // of a missing enumerator.
    return "an unknown verdict";
}

}  // namespace

void PrintTo(Verdict verdict, std::ostream* out) {
    *out << NameOf(verdict);
}

void PrintTo(const Judgement& judgement, std::ostream* out) {
    *out << NameOf(judgement.verdict);
    // Only this verdict prints its place, as in "SoundDiffers from 3 s".
    if (judgement.verdict == Verdict::SoundDiffers) {
        *out << " from " << judgement.differsFrom << " s";
    }
}
