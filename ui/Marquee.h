#pragma once
// The input field's marquee: each tick moves the field's view sideways by the step its state
// takes. The count itself is MarqueeState's; when the tick comes is left to the window.

#include "MarqueeState.h"

class QPlainTextEdit;

class Marquee {
  public:
    explicit Marquee(QPlainTextEdit* field);

    void Tick();
    const MarqueeState& State() const { return state_; }

  private:
    void ScrollTo(int characters);

    QPlainTextEdit* field_;
    MarqueeState state_;
};
