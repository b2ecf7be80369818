#pragma once
// Holds each close of a shown window, the user's or the program's, until the compositor has
// answered the window's last frame (AfterLastFrame). Dialogs and popups are left as Qt ends
// them. Installed on the application on Wayland.

#include <QObject>

class CloseAfterFrame : public QObject {
  public:
    explicit CloseAfterFrame(QObject* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
