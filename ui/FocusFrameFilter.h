#pragma once
// Draws the style's focus frame over a control that the keyboard gave the focus, for controls
// the style marks no focus on: a scroll bar, and a default button, whose frame looks the same with
// the focus and without. Which controls need it is left to the window that installs it.

#include <QObject>

class FocusFrameFilter : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
