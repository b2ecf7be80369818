#pragma once
// The back-and-forth count of the input field's marquee, in characters. Owns the position and
// the step; moving the field's view by them is left to Marquee.

#include <cstdint>

class MarqueeState {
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
