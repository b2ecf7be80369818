#pragma once
// Draws a plain focus frame in the text's colour along the edge of a control that the keyboard
// gave the focus, for controls the style marks no focus on plainly enough: a scroll bar, a default
// button, whose own frame looks much the same with the focus and without, a frame or a text box,
// which show none. Which controls need it is left to the window that installs it.

#include <QObject>

class FocusFrameFilter : public QObject {
    Q_OBJECT

  public:
    // Two pixels over the control's own frame, so the frame stands out from the button's face and
    // from the default button's own coloured edge alike.
    static constexpr int kWidth = 2;

    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
