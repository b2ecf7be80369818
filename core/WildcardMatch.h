#pragma once
// Matches a file name against a search pattern's last component: `*` stands for any run of
// characters, `?` for one UTF-8 character, ASCII letters compare without case and every other
// character is literal.

#include <string_view>

bool WildcardMatch(std::string_view pattern, std::string_view name);
