/*
 * Checks which texts IsNumericText accepts as numbers, with tables of name, text and expected
 * verdict that ExpectAll runs through. The first two tables cover the form of the text, in decimal
 * and with a hexadecimal exponent after a dollar sign. The third goes to both sides of each limit:
 * on the exponent, on the scale (the exponent less the count of fraction digits), on the mantissa
 * and on the value. The last makes sure that texts of 600 characters are judged to their end.
 */
#include "NumericCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 2^127 - 2^87, the largest 48-bit real, and the same digits one unit higher.
const std::string kLargest = "170141183460314489226776631181521715200";
// Near this size doubles lie 2^74 apart, so both strings would round to the same double; the pair
// is told apart by exact digits alone.
const std::string kAboveLargest = "170141183460314489226776631181521715201";

struct NumericCase {
    const char* name;
    std::string text;
    bool passes;
};

std::string Zeros(std::size_t count) {
    return std::string(count, '0');
}

// Keeps all but the last digit before the point, so the value stays far below the limit while
// the mantissa, read without its point, is the whole digit string.
std::string PointBeforeLastDigit(const std::string& digits) {
    // Turns "1234" into "123.4". The digits must not be empty, since the second substr would then
    // start past the end and throw.
    return digits.substr(0, digits.size() - 1) + "." + digits.substr(digits.size() - 1);
}

// EXPECT_EQ lets the loop go on after a wrong verdict, so one run reports each failing row, with
// its name and text in the trace.
void ExpectAll(const std::vector<NumericCase>& cases) {
    for (const NumericCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": \"" + c.text + "\"");
        EXPECT_EQ(IsNumericText(c.text), c.passes);
    }
}

// A point may stand without digits but a sign may not, and blanks are allowed only before the
// sign; a tab does not count as one.
TEST(NumericCheckTest, Syntax) {
    ExpectAll({
        {"decimal", "44.1", true},
        {"exponent", "1e2", true},
        {"plus sign", "+5", true},
        {"minus sign", "-5", true},
        {"point first", ".5", true},
        {"point last", "5.", true},
        {"lone point", ".", true},
        {"sign and lone point", "-.", true},
        {"leading blank", " 7", true},
        {"capital E with signed exponent", "1E+2", true},
        {"exponent with leading zeros", "1e-0063", true},
        {"trailing blank", "5 ", false},
        {"comma", "44,1", false},
        {"letters", "abc", false},
        {"lone minus", "-", false},
        {"sign before blank", "- 5", false},
        {"blanks only", "   ", false},
        {"empty", "", false},
        {"leading tab", "\t7", false},
        {"two points", "1.2.3", false},
        {"exponent without digits", "1e", false},
        {"exponent with sign only", "1e+", false},
        {"exponent without mantissa", "e5", false},
        {"fractional exponent", "1e2.5", false},
        {"blank before exponent", "1 e5", false},
    });
}

// The digits are read as a signed 32-bit number and a minus before the dollar then negates it:
// $FFFFFFFF is -1, and with the minus 1. $3F passes only when negated, because +63 would also be
// the scale, which ends at 38.
TEST(NumericCheckTest, HexadecimalExponent) {
    ExpectAll({
        {"31", "1E$1F", true},
        {"lower case", "1e$1f", true},
        {"plus before dollar", "1E+$1F", true},
        {"minus negates: -63", "1E-$3F", true},
        {"-64", "1E-$40", false},
        {"63 breaks the scale", "1E$3F", false},
        {"all bits set is -1", "1E$FFFFFFFF", true},
        {"minus negates -1 to 1", "1E-$FFFFFFFF", true},
        {"lowest signed 32-bit", "1E$80000000", false},
        {"more than 32 bits", "1E$100000000", false},
        {"dollar without digits", "1E$", false},
        {"not a hex digit", "1E$G", false},
        {"decimal digits after hex", "1E$1F.5", false},
    });
}

// Rows keep the other limits out of the way of the one they test. With 24 zeros and a 1 after the
// point, e63 gives scale 63 - 25 = 38, which passes; one more zero and e64 give 38 again, so the
// exponent alone fails that row.
TEST(NumericCheckTest, Limits) {
    ExpectAll({
        {"exponent -63", "1e-63", true},
        {"exponent -64", "1e-64", false},
        {"exponent +63 at scale 38", "0." + Zeros(24) + "1e63", true},
        {"exponent +64 at scale 38", "0." + Zeros(25) + "1e64", false},
        {"exponent far out", "1e99", false},
        {"exponent of many digits", "1e" + std::string(40, '9'), false},
        {"mantissa at the largest value", PointBeforeLastDigit(kLargest), true},
        {"mantissa one above the largest value", PointBeforeLastDigit(kAboveLargest), false},
        {"40 significant digits", "0.1" + Zeros(39), false},
        {"leading zeros are not significant", Zeros(60) + "1", true},
        {"scale +38", "0.0e39", true},
        {"scale +39, even for zero", "0e39", false},
        {"scale -74", "0." + Zeros(10) + "1e-63", true},
        {"scale -75, even for zero", "0." + Zeros(12) + "e-63", false},
        {"scale from fraction digits alone", "1." + Zeros(80), false},
        {"largest value", kLargest, true},
        {"largest value with exponent", "17014118346031448922677663118152171520e1", true},
        {"just above the largest value", "17014118346031448922677663118152171521e1", false},
        {"1.7e38", "1.7e38", true},
        {"2e38", "2e38", false},
        {"sign does not help", "-2e38", false},
        {"below the smallest magnitude reads as 0", "2.9e-39", true},
        {"far below the smallest magnitude", "1e-60", true},
    });
}

TEST(NumericCheckTest, LongTextsAreJudgedWhole) {
    ExpectAll({
        {"600 leading blanks", std::string(600, ' ') + "7", true},
        {"600 leading zeros", Zeros(600) + "5.5", true},
        {"trailing garbage after 600 characters", Zeros(600) + "5x", false},
    });
}

}  // namespace
