#pragma once
// Turns the encoder's raw console output into the screen a terminal would show and the latest
// progress it reported, in bounded memory however much is fed. Reading the output and drawing
// it are left to others.

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct EncoderProgress {
    int mp3Frame = 0;
    std::optional<int> mp3Frames;  // unknown while the encoder cannot tell the input's length
    int percent = 0;
    std::optional<int> secondsLeft;
};

class EncoderOutput {
  public:
    // Takes the next piece of output; a control sequence or line may be split across pieces.
    void Feed(std::string_view bytes);
    // At most `count` lines at the bottom of the screen, trailing blank lines left out.
    std::vector<std::string> LastLines(std::size_t count) const;
    const std::optional<EncoderProgress>& Progress() const { return progress_; }
    // Lines are numbered from the first the encoder printed. Those above the cursor are done:
    // an encoder that prints line by line never comes back to them.
    std::size_t DoneLines() const { return scrolledOff_ + row_; }
    // The oldest line still kept; older ones have scrolled off.
    std::size_t FirstKeptLine() const { return scrolledOff_; }
    // That line as the screen shows it now, trailing blanks left out; empty when it is not kept.
    std::string Line(std::size_t number) const;

  private:
    enum class State { Text, Escape, Csi, Osc, OscEscape };

    void FeedByte(char byte);
    void TextByte(char byte);
    void EscapeByte(char byte);
    void CsiByte(char byte);
    void OscByte(char byte);
    void ApplyCsi(char final);
    void EraseInLine(int mode);
    void EraseInDisplay(int mode);
    void Put(std::string_view text);
    void NewLine();
    void EndSegment();
    void TakeLatestProgress();
    std::string& Row();

    State state_ = State::Text;
    std::string csiParameters_;
    // Lines scroll off the top one by one, as many as are printed.
    std::deque<std::string> rows_ = {""};
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t scrolledOff_ = 0;
    // The characters written since the cursor last jumped: one rewrite of one progress line.
    std::string segment_;
    // The latest rewrites of one piece of output that may be progress lines, in a ring; they
    // are read once the piece is fed, newest first.
    static constexpr std::size_t kMaxProgressCandidates = 8;
    std::array<std::string, kMaxProgressCandidates> progressCandidates_;
    std::size_t candidates_ = 0;
    std::optional<EncoderProgress> progress_;
};

// Reads one progress line of the encoder ("  100/767  (13%)| ... |    0:05 "), or nothing.
std::optional<EncoderProgress> ParseProgressLine(const std::string& line);
