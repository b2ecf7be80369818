#pragma once
// Draws an outline in a colour set well apart from the window's around the part of a control that
// shows where it is and what state it holds: the indicator of a check box or radio button, the
// handle of a scroll bar, which the style draws in shades too close to the window's own to be
// seen. The focus is left to the style, and which controls get an outline to the window.

#include <QObject>

class MarkOutline : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
