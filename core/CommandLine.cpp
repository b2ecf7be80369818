#include "CommandLine.h"

#include <utility>

CommandLine CommandLine::Command(std::string location, std::string options) {
    CommandLine line;
    line.location_ = std::move(location);
    line.optionsOrMessage_ = std::move(options);
    return line;
}

CommandLine CommandLine::Error(std::string message) {
    CommandLine line;
    line.isError_ = true;
    line.optionsOrMessage_ = std::move(message);
    return line;
}

std::string CommandLine::Text() const {
    return isError_ ? optionsOrMessage_ : location_ + optionsOrMessage_;
}

std::vector<std::string> CommandLine::OptionWords() const {
    std::vector<std::string> words;
    if (isError_) {
        return words;
    }
    std::string word;
    for (char c : optionsOrMessage_) {
        if (c == ' ') {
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
