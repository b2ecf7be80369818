#pragma once
// Draws a plain focus frame in the text's colour along the edge of a control that the keyboard
// gave the focus, for controls the style marks no focus on plainly enough: a scroll bar, and a
// default button, whose own frame looks much the same with the focus and without. Which controls
// need it is left to the window that installs it.

#include <QObject>

class FocusFrameFilter : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
