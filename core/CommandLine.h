#pragma once
// The encoder command of one build: the encoder location kept apart from its option text, or
// the numeric field that stopped the build. Launching is left to the engine, and the words the
// user reads about a failed field to the window.

#include <optional>
#include <string>
#include <vector>

// The option fields a build checks to be numbers, in the order it checks them.
enum class NumericField { VbrQuality, Bitrate, ResampleRate };

class CommandLine {
  public:
    CommandLine() = default;
    static CommandLine Command(std::string location, std::string options);
    // The build stopped at a field whose text is not a number.
    static CommandLine NotNumeric(NumericField field);

    bool IsError() const { return failedField_.has_value(); }
    // The field that stopped the build; none for a command.
    std::optional<NumericField> FailedField() const { return failedField_; }
    const std::string& Location() const { return location_; }
    // The location followed by the options; empty for an error.
    std::string Text() const;
    // The blank-separated words of the option text; blanks never reach the encoder.
    std::vector<std::string> OptionWords() const;

  private:
    std::optional<NumericField> failedField_;
    std::string location_;
    std::string options_;
};
