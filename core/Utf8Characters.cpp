#include "Utf8Characters.h"

#include <vector>

namespace {

struct Sequence {
    std::size_t length;
    // The range of the byte after the lead: narrower than any continuation where a wider one
    // would allow an overlong form, an encoded surrogate or a code point beyond U+10FFFF.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

Sequence SequenceOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {1};
}

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
    const Sequence sequence = SequenceOf(static_cast<unsigned char>(text[at]));
    if (sequence.length == 1 || at + sequence.length > text.size()) {
        return 1;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < sequence.secondLow || second > sequence.secondHigh) {
        return 1;
    }
    for (std::size_t i = 2; i < sequence.length; ++i) {
        if (!IsContinuation(text[at + i])) {
            return 1;
        }
    }
    return sequence.length;
}

std::size_t Utf8LastCharactersStart(std::string_view text, std::size_t count) {
    // Walked from the front: only there is it clear which bytes belong together.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += Utf8CharacterLength(text, at)) {
        starts.push_back(at);
    }
    if (count > starts.size()) {
        return std::string_view::npos;
    }
    return count == 0 ? text.size() : starts[starts.size() - count];
}
