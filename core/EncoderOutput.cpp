#include "EncoderOutput.h"

#include <algorithm>
#include <regex>

namespace {

// Enough for the last lines any window shows; older lines scroll away as on a terminal.
constexpr std::size_t kMaxRows = 200;
// Output that never ends a line must not grow without bound; the rest of such a line is dropped.
constexpr std::size_t kMaxColumns = 1000;
// Far more than any sequence a terminal understands; the rest of a longer one is dropped.
constexpr std::size_t kMaxCsiParameters = 32;
constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';

// Bytes of UTF-8 text print as well.
bool Printable(char byte) {
    return static_cast<unsigned char>(byte) >= 0x20 && byte != '\x7f';
}

int FirstParameter(const std::string& parameters) {
    int value = 0;
    for (const char c : parameters) {
        if (c < '0' || c > '9' || value > 9999) {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string TrimRight(std::string text) {
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

// The remaining-time column reads "m:ss", "h:mm:ss", "N h", or blanks while still unknown.
std::optional<int> ParseClock(const std::string& field) {
    static const std::regex clock(R"(^\s*(\d{1,6}):(\d{2})(?::(\d{2}))?\s*$)");
    static const std::regex hours(R"(^\s*(\d{1,6}) h\s*$)");
    std::smatch match;
    if (std::regex_match(field, match, clock)) {
        const int first = std::stoi(match[1]);
        const int second = std::stoi(match[2]);
        if (match[3].matched) {
            return first * 3600 + second * 60 + std::stoi(match[3]);
        }
        return first * 60 + second;
    }
    if (std::regex_match(field, match, hours)) {
        return std::stoi(match[1]) * 3600;
    }
    return std::nullopt;
}

}  // namespace

std::optional<EncoderProgress> ParseProgressLine(const std::string& line) {
    static const std::regex progress(R"(^\s*(\d{1,9})/\s*(\d{0,9})\s*\(\s*(\d{1,3})%\)\|(.*)$)");
    std::smatch match;
    if (!std::regex_match(line, match, progress)) {
        return std::nullopt;
    }
    EncoderProgress result;
    result.mp3Frame = std::stoi(match[1]);
    if (match[2].length() > 0) {
        result.mp3Frames = std::stoi(match[2]);
    }
    result.percent = std::min(100, std::stoi(match[3]));
    const std::string rest = match[4];
    result.secondsLeft = ParseClock(rest.substr(rest.rfind('|') + 1));
    return result;
}

void EncoderOutput::Feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Plain text goes onto the screen a run at a time: an encoder may print megabytes.
        if (state_ == State::Text && Printable(bytes[at])) {
            const std::size_t end =
                std::find_if_not(bytes.begin() + at, bytes.end(), Printable) - bytes.begin();
            Put(bytes.substr(at, end - at));
            at = end;
            continue;
        }
        FeedByte(bytes[at]);
        ++at;
    }
    TakeLatestProgress();
}

void EncoderOutput::FeedByte(char byte) {
    switch (state_) {
        case State::Text:
            TextByte(byte);
            break;
        case State::Escape:
            EscapeByte(byte);
            break;
        case State::Csi:
            CsiByte(byte);
            break;
        case State::Osc:
        case State::OscEscape:
            OscByte(byte);
            break;
    }
}

std::vector<std::string> EncoderOutput::LastLines(std::size_t count) const {
    std::vector<std::string> lines;
    for (const std::string& row : rows_) {
        lines.push_back(TrimRight(row));
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    const std::size_t first = lines.size() > count ? lines.size() - count : 0;
    return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}

std::string EncoderOutput::Line(std::size_t number) const {
    if (number < scrolledOff_ || number - scrolledOff_ >= rows_.size()) {
        return {};
    }
    return TrimRight(rows_[number - scrolledOff_]);
}

void EncoderOutput::TextByte(char byte) {
    switch (byte) {
        case kEscape:
            state_ = State::Escape;
            break;
        case '\r':
            EndSegment();
            column_ = 0;
            break;
        case '\n':
            NewLine();
            break;
        case '\b':
            column_ -= column_ > 0 ? 1 : 0;
            break;
        case '\t':
            column_ = (column_ / 8 + 1) * 8;
            if (segment_.size() < kMaxColumns) {
                segment_ += ' ';
            }
            break;
        default:
            // Other control characters move nothing on a terminal.
            if (Printable(byte)) {
                Put(std::string_view(&byte, 1));
            }
    }
}

void EncoderOutput::EscapeByte(char byte) {
    state_ = byte == '[' ? State::Csi : byte == ']' ? State::Osc : State::Text;
    csiParameters_.clear();
}

void EncoderOutput::CsiByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x40 && value <= 0x7e) {
        state_ = State::Text;
        ApplyCsi(byte);
    } else if (value >= 0x20 && value <= 0x3f) {
        if (csiParameters_.size() < kMaxCsiParameters) {
            csiParameters_ += byte;
        }
    } else {
        // A control character inside a sequence aborts it, as terminals do.
        state_ = State::Text;
        TextByte(byte);
    }
}

void EncoderOutput::OscByte(char byte) {
    // An operating-system command (a window title, say) ends with BEL or ESC backslash.
    if (byte == kBell || (state_ == State::OscEscape && byte == '\\')) {
        state_ = State::Text;
    } else {
        state_ = byte == kEscape ? State::OscEscape : State::Osc;
    }
}

void EncoderOutput::ApplyCsi(char final) {
    const int parameter = FirstParameter(csiParameters_);
    const std::size_t count = static_cast<std::size_t>(std::max(1, parameter));
    switch (final) {
        case 'A':
            EndSegment();
            row_ -= std::min(count, row_);
            break;
        case 'B':
            EndSegment();
            row_ = std::min(row_ + count, kMaxRows - 1);
            break;
        case 'C':
            EndSegment();
            column_ += count;
            break;
        case 'D':
            EndSegment();
            column_ -= std::min(count, column_);
            break;
        case 'G':
            EndSegment();
            column_ = count - 1;
            break;
        case 'K':
            EraseInLine(parameter);
            break;
        case 'J':
            EraseInDisplay(parameter);
            break;
    }
}

void EncoderOutput::EraseInLine(int mode) {
    std::string& row = Row();
    if (mode == 0) {
        row.resize(std::min(row.size(), column_));
    } else if (mode == 1) {
        row.replace(0, std::min(row.size(), column_ + 1), std::min(row.size(), column_ + 1), ' ');
    } else {
        row.clear();
    }
}

void EncoderOutput::EraseInDisplay(int mode) {
    if (mode == 2) {
        rows_.assign(row_ + 1, "");
    } else if (mode == 0) {
        rows_.resize(row_ + 1);
        EraseInLine(0);
    }
}

void EncoderOutput::Put(std::string_view text) {
    if (column_ >= kMaxColumns) {
        return;
    }
    text = text.substr(0, kMaxColumns - column_);
    std::string& row = Row();
    if (column_ >= row.size()) {
        row.resize(column_, ' ');
        row += text;
    } else {
        row.replace(column_, std::min(text.size(), row.size() - column_), text);
    }
    column_ += text.size();
    // Backspaces let a line be rewritten without end; no progress line is this long.
    segment_ += text.substr(0, kMaxColumns - std::min(kMaxColumns, segment_.size()));
}

void EncoderOutput::NewLine() {
    EndSegment();
    ++row_;
    column_ = 0;
    if (row_ == rows_.size() && rows_.size() == kMaxRows) {
        // The top line scrolls off; its storage serves the new bottom line.
        std::string scrolled = std::move(rows_.front());
        rows_.pop_front();
        scrolled.clear();
        rows_.push_back(std::move(scrolled));
        --row_;
        ++scrolledOff_;
    }
    Row();
}

void EncoderOutput::EndSegment() {
    // A cheap look first: an encoder that floods its console must not cost a parse per line.
    if (segment_.size() < kMaxColumns && segment_.find("%)|") != std::string::npos) {
        progressCandidates_[candidates_ % kMaxProgressCandidates].assign(segment_);
        ++candidates_;
    }
    segment_.clear();
}

void EncoderOutput::TakeLatestProgress() {
    const std::size_t kept = std::min(candidates_, kMaxProgressCandidates);
    for (std::size_t back = 1; back <= kept; ++back) {
        const std::string& candidate =
            progressCandidates_[(candidates_ - back) % kMaxProgressCandidates];
        if (std::optional<EncoderProgress> progress = ParseProgressLine(candidate)) {
            progress_ = progress;
            break;
        }
    }
    candidates_ = 0;
}

std::string& EncoderOutput::Row() {
    if (rows_.size() <= row_) {
        rows_.resize(row_ + 1);
    }
    return rows_[row_];
}
