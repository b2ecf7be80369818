#pragma once
// Keeps the buttons of a window without a dialog's default button and arrow navigation to their
// own keys: Return and Enter press no button, the arrow keys move neither the focus nor the check
// of a radio button, and Space still presses the button that has the focus. Tab is left to the
// window. Installing it on the buttons is left to the window.

#include <QObject>

class ButtonKeyFilter : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
