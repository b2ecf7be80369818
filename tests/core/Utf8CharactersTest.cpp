// How a name splits into characters: whole well-formed sequences, and every other byte alone.
#include "Utf8Characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the two UTF-8 functions against tables of byte strings. Lengths() cuts a string from its
// front by feeding each length Utf8CharacterLength returns back in as the step to the next offset,
// so a wrong length also shifts what follows it. The second test asks Utf8LastCharactersStart for
// the byte offset at which the last count characters begin.
std::vector<std::size_t> Lengths(std::string_view text) {
    std::vector<std::size_t> lengths;
    // The step reads lengths.back() only after the body has pushed a value, so the vector is never
    // empty there. A length of 0 would keep the loop going for good.
    for (std::size_t at = 0; at < text.size(); at += lengths.back()) {
        lengths.push_back(Utf8CharacterLength(text, at));
    }
    return lengths;
}

TEST(Utf8CharactersTest, EachWellFormedSequenceIsOneCharacterAndAnyOtherByteStandsAlone) {
    const struct {
        const char* label;
        // Some literals are split in two because a hex escape takes every hex digit after it:
        // "\x80b" would be one escape.
        std::string text;
        std::vector<std::size_t> lengths;
    } kCases[] = {
        {"ASCII", "a.wav", {1, 1, 1, 1, 1}},
        {"two, three and four bytes", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB5", {2, 3, 4}},
        {"lowest of each length", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", {2, 3, 4}},
        {"highest of each length", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {2, 3, 4}},
        {"last before and first after the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {3, 3}},
        {"a stray continuation",
         "a\x80"
         "b",
         {1, 1, 1}},
        {"a lead cut short by the end", "a\xE2\x82", {1, 1, 1}},
        {"a lead followed by no continuation",
         "\xE2\x82"
         "a",
         {1, 1, 1}},
        {"an overlong two-byte form", "\xC0\xAF\xC1\xBF", {1, 1, 1, 1}},
        {"an overlong three-byte form", "\xE0\x9F\xBF", {1, 1, 1}},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", {1, 1, 1, 1}},
        {"an encoded surrogate", "\xED\xA0\x80", {1, 1, 1}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {1, 1, 1, 1}},
        {"leads that start nothing", "\xF5\x80\xFF", {1, 1, 1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Lengths(c.text), c.lengths);
    }
}

TEST(Utf8CharactersTest, TheLastCharactersStartWhereTheWalkFromTheFrontSays) {
    const struct {
        const char* label;
        std::string text;
        std::size_t count;
        // In "s\xC3\xB6ng" the last three characters are the two-byte one, n and g, so they start
        // at byte 1. A count of 0 gives the text's size, and too large a count gives npos.
        std::size_t start;
    } kCases[] = {
        {"ASCII", "song.wav", 3, 5},
        {"a whole character counts once", "s\xC3\xB6ng", 3, 1},
        {"stray bytes count one each", "a\x80\x80", 2, 1},
        {"a trailing continuation is not taken into the character before it", "\xC3\xA4\x80", 1, 2},
        {"as many as there are",
         "\xC3\xA4"
         "b",
         2, 0},
        {"more than there are",
         "\xC3\xA4"
         "b",
         3, std::string_view::npos},
        {"none", "ab", 0, 2},
        {"none of nothing", "", 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Utf8LastCharactersStart(c.text, c.count), c.start);
    }
}

}  // namespace
