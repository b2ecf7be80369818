#include "WildcardMatch.h"

#include <cctype>

#include "Utf8Characters.h"

namespace {

bool SameLetter(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

bool MatchFrom(std::string_view pattern, std::string_view name) {
    // Iterative with one back-track point: the last `*` seen and where it started matching.
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, starMatched = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starMatched = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += Utf8CharacterLength(name, n);
        } else if (p < pattern.size() && SameLetter(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // The star takes one more whole character, so `?` never starts inside one.
            p = starAt + 1;
            starMatched += Utf8CharacterLength(name, starMatched);
            n = starMatched;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (MatchFrom(pattern, name)) {
        return true;
    }
    // A trailing ".*" also admits names without any extension, so that "*.*" means every name.
    return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
           MatchFrom(pattern.substr(0, pattern.size() - 2), name);
}
