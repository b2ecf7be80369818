#pragma once
// Holds each close of a shown window, the user's or the program's, until the compositor has
// answered the window's last frame (AfterLastFrame): the window's close then runs as it would
// have, or a message box answered by a click hides. A dialog that holds its own end (done) is
// closed from within it once that end runs. Popups are left as Qt ends them. Installed on the
// application on Wayland.

#include <QObject>

class CloseAfterFrame : public QObject {
  public:
    explicit CloseAfterFrame(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
