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

    // Whether the ticks until the window's next event may move the view with no help from the
    // window's thread: on X11, each view they may take is copied without Qt.
    bool CanMoveAlone();
    // A tick off the window's thread, after CanMoveAlone() and before the window's next event.
    void TickAlone();
    // Back on the window's thread: Qt's own view is moved to the one the ticks alone showed.
    void CatchUp();

  private:
    int TextLength() const;
    // Takes the count's step and returns the first character of the view it leads to.
    int NextView(int length);
    void ShowFrom(int character);
    void MoveQtView(int offset);
    int CharacterWidth();

    QPlainTextEdit* field_;
    MarqueeState state_;
    // The first character the view shows.
    int view_ = 0;
    // The text's length, as it stood when the ticks went on alone.
    int aloneLength_ = 0;
    // On X11, the moves that need no help from Qt's painting.
    DirectFieldView direct_;
    QMetaObject::Connection newText_;
    // The field's average character width, and the font it was measured for.
    int characterWidth_ = 0;
    std::optional<QFont> measuredFont_;
};
