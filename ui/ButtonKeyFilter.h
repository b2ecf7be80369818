#pragma once
// Keeps the buttons of a window that has no dialog keyboard navigation to the keys such a window
// gives them: Return and Enter press no button, the arrow keys move neither the focus nor the
// check of a radio button, and Space still presses the button that has the focus. Installing it
// on the buttons is left to the window.

#include <QObject>

class ButtonKeyFilter : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
