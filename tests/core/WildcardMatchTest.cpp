/*
 * Runs a table of patterns and names through WildcardMatch, covering letter case, the two
 * wildcards, characters taken literally and UTF-8 text.
 */
#include "WildcardMatch.h"

#include <gtest/gtest.h>

namespace {

TEST(WildcardMatchTest, Table) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } kCases[] = {
        {"*.WAV", "song.wav", true},
        {"*.WAV", "SONG.WAV", true},
        {"*.WAV", "song.wav.mp3", false},
        {"*.WAV", "wav", false},
        {"SONG.WAV", "song.WAV", true},
        {"so?g.wav", "song.wav", true},
        {"so?g.wav", "sog.wav", false},
        {"*", "anything.at.all", true},
        {"*.*", "no-extension", true},
        {"*.*", "a.b", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},
        {"[ab].wav", "[ab].wav", true},
        {"[ab].wav", "a.wav", false},
        {"back\\slash?.wav", "back\\slash1.wav", true},
        {"*", "", true},
        {"Mötley*.wav", "Mötley Crüe.WAV", true},
        {"s?ng.wav", "söng.wav", true},
        {"s??ng.wav", "söng.wav", false},
        {"*?.wav", "ä.wav", true},
        {"*??.wav", "ä.wav", false},
        {"*ü?", "aü€", true},
        {"*ü?", "aüb€", false},
        {"?.wav", "\xFF.wav", true},
        {"?.wav", "\xC3.wav", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.matches);
    }
}

}  // namespace
