/*
 * A compile-time table of named encoder command lines, with a printer that lets GoogleTest show a
 * row by its name.
 */
#pragma once
// The option rows of the read-back's tables of the real encoder: every bit rate, quality, rate
// change, mode and flag of the window, and the pairs at their limits.

#include <ostream>

struct OptionRow {
    // Unique in the table and made of letters and digits, which suits the name of a parameterized
    // test; a new row should keep to both.
    const char* name;
    // One string with single spaces between its parts, the form RunLame splits: "-b 8 --resample
    // 11.025" becomes four arguments.
    const char* options;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in OptionRow's namespace;
// without it a failure would show the row's raw bytes.
inline void PrintTo(const OptionRow& row, std::ostream* out) {
    *out << row.name;
}

// Being inline, the array is one object shared by the sources that include it.
inline constexpr OptionRow kOptionRows[] = {
    {"WindowDefaults", "-m s -h -v -V 0 -p"},
    {"Cbr8", "-b 8"},
    {"Cbr16", "-b 16"},
    {"Cbr24", "-b 24"},
    {"Cbr32", "-b 32"},
    {"Cbr40", "-b 40"},
    {"Cbr48", "-b 48"},
    {"Cbr56", "-b 56"},
    {"Cbr64", "-b 64"},
    {"Cbr80", "-b 80"},
    {"Cbr96", "-b 96"},
    {"Cbr112", "-b 112"},
    {"Cbr128", "-b 128"},
    {"Cbr144", "-b 144"},
    {"Cbr160", "-b 160"},
    {"Cbr192", "-b 192"},
    {"Cbr224", "-b 224"},
    {"Cbr256", "-b 256"},
    {"Cbr320", "-b 320"},
    {"Vbr0", "-v -V 0"},
    {"Vbr1", "-v -V 1"},
    {"Vbr2", "-v -V 2"},
    {"Vbr3", "-v -V 3"},
    {"Vbr4", "-v -V 4"},
    {"Vbr5", "-v -V 5"},
    {"Vbr6", "-v -V 6"},
    {"Vbr7", "-v -V 7"},
    {"Vbr8", "-v -V 8"},
    {"Vbr9", "-v -V 9"},
    {"VbrLeast8", "-v -V 5 -b 8"},
    {"VbrLeast64", "-v -V 2 -b 64"},
    {"To8k", "--resample 8"},
    {"To11k", "--resample 11.025"},
    {"To12k", "--resample 12"},
    {"To16k", "--resample 16"},
    {"To22k", "--resample 22.05"},
    {"To24k", "--resample 24"},
    {"To32k", "--resample 32"},
    {"To44k", "--resample 44.1"},
    {"To48k", "--resample 48"},
    {"Cbr8To11k", "-b 8 --resample 11.025"},
    {"Cbr24To12k", "-b 24 --resample 12"},
    {"Cbr48To24k", "-b 48 --resample 24"},
    {"Cbr40To32k", "-b 40 --resample 32"},
    {"Cbr32To48k", "-b 32 --resample 48"},
    {"Mono", "-m m"},
    {"Stereo", "-m s"},
    {"JointStereo", "-m j"},
    {"MidSide", "-m f"},
    {"MonoCbr8", "-m m -b 8"},
    {"HigherQuality", "-h"},
    {"NoPsychoAcoustics", "-f"},
    {"NoBand21Cutoff", "-k"},
    {"BlockTypes", "-d"},
    {"Crc", "-p"},
    {"CrcCbr8", "-p -b 8"},
    {"CopyrightAndCopy", "-c -o"},
};
