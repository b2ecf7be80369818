/*
 * Turns the checked options and typed fields into option text in a fixed order: channel mode,
 * first flags, VBR quality, bitrate, resampling, last flags. Each piece brings its own leading
 * blank, so the text can follow the encoder location directly. Stereo, higher quality and a
 * bitrate of 128 give " -m s -h -b 128".
 */
#include "CommandLineBuilder.h"

#include <span>
#include <utility>

#include "NumericCheck.h"

namespace {

struct OptionFlag {
    // A pointer to member lets one table name the checkbox field to test, so the loops below serve
    // all three tables.
    bool EncoderOptions::*checked;
    const char* option;
};

// Tested in this order; only the first checked mode counts.
constexpr OptionFlag kChannelModes[] = {
    {&EncoderOptions::mono, " -m m"},
    {&EncoderOptions::stereo, " -m s"},
    {&EncoderOptions::jointStereo, " -m j"},
    {&EncoderOptions::midSideStereo, " -m f"},
};

constexpr OptionFlag kFlagsBeforeFields[] = {
    {&EncoderOptions::disablePsychoAcoustics, " -f"},
    {&EncoderOptions::disableBand21Cutoff, " -k"},
    {&EncoderOptions::allowBlockTypes, " -d"},
    {&EncoderOptions::higherQuality, " -h"},
};

// Kept apart from the first flags because the numeric fields come between the two groups.
constexpr OptionFlag kFlagsAfterFields[] = {
    {&EncoderOptions::swapBytes, " -x"},
    {&EncoderOptions::crcProtection, " -p"},
    {&EncoderOptions::markCopyrighted, " -c"},
    {&EncoderOptions::markCopy, " -o"},
};

void AppendFirstChecked(std::string& line, const EncoderOptions& options,
                        std::span<const OptionFlag> flags) {
    for (const OptionFlag& flag : flags) {
        if (options.*flag.checked) {
            line += flag.option;
            return;
        }
    }
}

void AppendEachChecked(std::string& line, const EncoderOptions& options,
                       std::span<const OptionFlag> flags) {
    for (const OptionFlag& flag : flags) {
        if (options.*flag.checked) {
            line += flag.option;
        }
    }
}

// An empty field adds nothing; any other text must read as a number and is then appended exactly
// as typed, leading blanks included.
bool AppendNumericField(std::string& line, const char* option, const std::string& text) {
    // Empty text must be let through before the check, as an unfilled field is no error.
    if (text.empty()) {
        return true;
    }
    if (!IsNumericText(text)) {
        return false;
    }
    line += option;
    line += text;
    return true;
}

}  // namespace

// A failing field replaces the whole line, and nothing after it is examined.
CommandLine BuildCommandLine(const EncoderOptions& options) {
    std::string line;
    AppendFirstChecked(line, options, kChannelModes);
    AppendEachChecked(line, options, kFlagsBeforeFields);
    // The quality is examined only with VBR on, so text that is no number does no harm while it is
    // off. With VBR on and the quality empty, " -v" stands alone.
    if (options.enableVbr) {
        line += " -v";
        if (!AppendNumericField(line, " -V ", options.vbrQuality)) {
            return CommandLine::NotNumeric(NumericField::VbrQuality);
        }
    }
    // The bitrate is checked and added whether VBR is on or not.
    if (!AppendNumericField(line, " -b ", options.bitrate)) {
        return CommandLine::NotNumeric(NumericField::Bitrate);
    }
    // The && skips the check while resampling is off, whatever the rate field holds.
    if (options.resample && !AppendNumericField(line, " --resample ", options.resampleRate)) {
        return CommandLine::NotNumeric(NumericField::ResampleRate);
    }
    AppendEachChecked(line, options, kFlagsAfterFields);
    return CommandLine::Command(options.encoderLocation, std::move(line));
}
