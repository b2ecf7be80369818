#pragma once
// The back-and-forth scroll of the input field, in characters. Owns the position and the step;
// showing the field's text from that position on, past its end if need be, is left to the window.

#include <cstdint>

class Marquee {
  public:
    // One tick for a text of `textLength` characters: returns the step just taken.
    int Tick(int textLength);

    int ScrollPos() const { return scrollPos_; }
    int ScrollStep() const { return scrollStep_; }

  private:
    // The widths are part of the rule: the comparisons are signed 16-bit.
    std::int16_t scrollPos_ = 0;
    std::int8_t scrollStep_ = 1;
};
