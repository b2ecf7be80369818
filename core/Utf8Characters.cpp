/*
 * Takes a character's length from its lead byte, then checks the bytes after it; malformed input
 * counts as one byte, so a walk always advances.
 */
#include "Utf8Characters.h"

#include <vector>

namespace {

std::size_t SequenceLength(unsigned char lead) {
    // 0xC0 and 0xC1 could only start overlong forms, so they count as single bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 1;
}

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
    // Also keeps the loop below from reading past the end.
    if (at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(text[at + i])) {
            return 1;
        }
    }
    return length;
}

std::size_t Utf8LastCharactersStart(std::string_view text, std::size_t count) {
    // Walked from the front: only there is it clear which bytes belong together.
    std::vector<std::size_t> starts;
    // For "aéb" the starts are 0, 1 and 3, so a count of 2 gives offset 1.
    for (std::size_t at = 0; at < text.size(); at += Utf8CharacterLength(text, at)) {
        starts.push_back(at);
    }
    if (count > starts.size()) {
        return std::string_view::npos;
    }
    return count == starts.size() ? 0 : starts[starts.size() - count];
}
