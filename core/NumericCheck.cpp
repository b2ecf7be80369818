#include "NumericCheck.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// The largest 48-bit real, (2 - 2^-39) * 2^126 = 2^127 - 2^87, written out in full: magnitudes
// are compared with it digit by digit, so nothing near the limit is ever rounded.
constexpr std::string_view kLargestValue = "170141183460314489226776631181521715200";
constexpr std::int64_t kExponentLimit = 63;
constexpr std::int64_t kLowestScale = -74;
constexpr std::int64_t kHighestScale = 38;

// A text read as a number: the mantissa's digits without the point and without leading zeros
// (empty for zero), how many digits stood after the point, and the exponent as written.
struct ReadNumber {
    std::string digits;
    std::int64_t fractionDigits = 0;
    std::int64_t exponent = 0;
};

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

int HexDigitValue(char c) {
    return IsDecimal(c) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

bool TakeChar(std::string_view& rest, char c) {
    if (rest.empty() || rest.front() != c) {
        return false;
    }
    rest.remove_prefix(1);
    return true;
}

// Takes "+" or "-" when one stands first; true when it was "-".
bool TakeSign(std::string_view& rest) {
    if (TakeChar(rest, '-')) {
        return true;
    }
    TakeChar(rest, '+');
    return false;
}

std::string_view TakeWhile(std::string_view& rest, bool (*accept)(char)) {
    std::size_t length = 0;
    while (length < rest.size() && accept(rest[length])) {
        ++length;
    }
    std::string_view taken = rest.substr(0, length);
    rest.remove_prefix(length);
    return taken;
}

// Digits, optionally a point and more digits; or a point and digits. A lone point is a mantissa.
bool ReadMantissa(std::string_view& rest, ReadNumber& number) {
    std::string_view whole = TakeWhile(rest, IsDecimal);
    bool hasPoint = TakeChar(rest, '.');
    if (whole.empty() && !hasPoint) {
        return false;
    }
    std::string_view fraction = hasPoint ? TakeWhile(rest, IsDecimal) : std::string_view{};
    number.digits = std::string(whole) + std::string(fraction);
    number.digits.erase(0, number.digits.find_first_not_of('0'));
    number.fractionDigits = static_cast<std::int64_t>(fraction.size());
    return true;
}

// Saturates just past the allowed range, so an exponent of any length is judged without overflow.
std::int64_t DecimalExponent(std::string_view digits) {
    std::int64_t value = 0;
    for (char c : digits) {
        value = std::min(value * 10 + (c - '0'), kExponentLimit + 1);
    }
    return value;
}

// A hexadecimal exponent is a signed 32-bit number; one that needs more than 32 bits fails.
std::optional<std::int64_t> HexExponent(std::string_view digits) {
    std::uint64_t value = 0;
    for (char c : digits) {
        value = value * 16 + static_cast<std::uint64_t>(HexDigitValue(c));
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// "E" or "e", an optional sign, then decimal digits or "$" and hexadecimal digits. No exponent
// at all leaves it 0.
bool ReadExponent(std::string_view& rest, std::int64_t& exponent) {
    if (!TakeChar(rest, 'E') && !TakeChar(rest, 'e')) {
        return true;
    }
    bool negative = TakeSign(rest);
    bool hex = TakeChar(rest, '$');
    std::string_view digits = TakeWhile(rest, hex ? IsHex : IsDecimal);
    if (digits.empty()) {
        return false;
    }
    std::optional<std::int64_t> value = hex ? HexExponent(digits) : DecimalExponent(digits);
    if (!value) {
        return false;
    }
    exponent = negative ? -*value : *value;
    return true;
}

// Only spaces are skipped before the number, and nothing at all may follow it.
std::optional<ReadNumber> Read(std::string_view text) {
    std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    ReadNumber number;
    TakeSign(rest);
    if (!ReadMantissa(rest, number) || !ReadExponent(rest, number.exponent) || !rest.empty()) {
        return std::nullopt;
    }
    return number;
}

// Compares two whole numbers, each given as digits without leading zeros followed by a count of
// zeros that are never written out. Negative, zero or positive as a is below, equal or above b.
int CompareScaled(std::string_view a, std::int64_t aZeros, std::string_view b,
                  std::int64_t bZeros) {
    std::int64_t aLength = static_cast<std::int64_t>(a.size()) + aZeros;
    std::int64_t bLength = static_cast<std::int64_t>(b.size()) + bZeros;
    if (aLength != bLength) {
        return aLength < bLength ? -1 : 1;
    }
    std::size_t shown = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < shown; ++i) {
        char aDigit = i < a.size() ? a[i] : '0';
        char bDigit = i < b.size() ? b[i] : '0';
        if (aDigit != bDigit) {
            return aDigit < bDigit ? -1 : 1;
        }
    }
    return 0;
}

std::int64_t Scale(const ReadNumber& number) {
    return number.exponent - number.fractionDigits;
}

bool ExponentInRange(const ReadNumber& number) {
    return number.exponent >= -kExponentLimit && number.exponent <= kExponentLimit;
}

// The mantissa is first read as a whole number, so it must fit on its own, whatever the point
// and the exponent later make of it. Forty or more significant digits never fit.
bool MantissaFits(const ReadNumber& number) {
    return number.digits.empty() || CompareScaled(number.digits, 0, kLargestValue, 0) <= 0;
}

bool ScaleInRange(const ReadNumber& number) {
    return Scale(number) >= kLowestScale && Scale(number) <= kHighestScale;
}

// Compares digits * 10^scale with the largest value, moving a negative scale to the other side
// to stay with whole numbers. A value below the smallest non-zero magnitude reads as 0, so there
// is no lower limit. Needs the scale already in range.
bool MagnitudeFits(const ReadNumber& number) {
    if (number.digits.empty()) {
        return true;
    }
    std::int64_t scale = Scale(number);
    return scale >= 0 ? CompareScaled(number.digits, scale, kLargestValue, 0) <= 0
                      : CompareScaled(number.digits, 0, kLargestValue, -scale) <= 0;
}

}  // namespace

bool IsNumericText(std::string_view text) {
    std::optional<ReadNumber> number = Read(text);
    return number && ExponentInRange(*number) && MantissaFits(*number) && ScaleInRange(*number) &&
           MagnitudeFits(*number);
}
