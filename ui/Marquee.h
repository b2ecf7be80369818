#pragma once
// The input field's marquee: each tick moves the field's view sideways by the step its state
// takes, from where the view stands and within the text, as an edit control scrolls; a new text
// is shown from its start. The count itself is MarqueeState's, and the view is not that count;
// when the tick comes is left to the window.

#include <QFont>
#include <QMetaObject>
#include <optional>

#include "DirectFieldView.h"
#include "MarqueeState.h"

class QPlainTextEdit;

class Marquee {
  public:
    explicit Marquee(QPlainTextEdit* field);
    ~Marquee();
    Marquee(const Marquee&) = delete;
    Marquee& operator=(const Marquee&) = delete;

    void Tick();
    const MarqueeState& State() const { return state_; }

  private:
    void ShowFrom(int character);
    int CharacterWidth();

    QPlainTextEdit* field_;
    MarqueeState state_;
    // The first character the view shows.
    int view_ = 0;
    // On X11, the moves that need no help from Qt's painting.
    DirectFieldView direct_;
    QMetaObject::Connection newText_;
    // The field's average character width, and the font it was measured for.
    int characterWidth_ = 0;
    std::optional<QFont> measuredFont_;
};
