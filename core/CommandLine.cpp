/*
 * Holds either a command or the field that failed, as set by the two factory functions, and splits
 * the option text into separate arguments on request.
 */
#include "CommandLine.h"

#include <utility>

CommandLine CommandLine::Command(std::string location, std::string options) {
    CommandLine line;
    line.location_ = std::move(location);
    line.options_ = std::move(options);
    return line;
}

CommandLine CommandLine::NotNumeric(NumericField field) {
    CommandLine line;
    line.failedField_ = field;
    return line;
}

std::string CommandLine::Text() const {
    return location_ + options_;
}

std::vector<std::string> CommandLine::OptionWords() const {
    std::vector<std::string> words;
    std::string word;
    for (char c : options_) {
        if (c == ' ') {
            // Runs of blanks yield no empty words: " -m s  -h" gives "-m", "s" and "-h".
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}
