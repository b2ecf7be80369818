#pragma once
// Splits a file name into characters the way a UTF-8 user sees them. A byte that starts no
// well-formed sequence counts as one character, so any byte string splits without loss.

#include <cstddef>
#include <string_view>

// The length in bytes of the character that starts at byte `at` (at < text.size()).
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

// The byte offset where the last `count` characters of `text` begin; npos when it has fewer.
std::size_t Utf8LastCharactersStart(std::string_view text, std::size_t count);
