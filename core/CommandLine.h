#pragma once
// The encoder command of one build: the encoder location kept apart from its option text,
// or an error message that replaced the whole command. Launching is left to the engine.

#include <string>
#include <vector>

class CommandLine {
  public:
    CommandLine() = default;
    static CommandLine Command(std::string location, std::string options);
    static CommandLine Error(std::string message);

    bool IsError() const { return isError_; }
    const std::string& Location() const { return location_; }
    // The location followed by the options, or the error message.
    std::string Text() const;
    // The blank-separated words of the option text; blanks never reach the encoder.
    std::vector<std::string> OptionWords() const;

  private:
    bool isError_ = false;
    std::string location_;
    std::string optionsOrMessage_;
};
