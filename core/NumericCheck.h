#pragma once
// Decides whether a field text reads as one number of the encoder's numeric fields, within the
// limits of a 48-bit real. The value itself is never used.

#include <string_view>

bool IsNumericText(std::string_view text);
