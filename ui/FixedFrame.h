#pragma once
// Keeps a top-level window of fixed size in its normal state: a request to maximize it or make
// it full screen, from the program or from the title bar that Qt draws on Wayland, is taken back
// at once, so the window neither grows nor breaks the compositor's rule that a maximized window
// fills the area it was given. A compositor that maximizes a window of fixed size on its own
// (weston's Super+Shift+M) is answered on Wayland by showing the window afresh, in its normal
// state, before it draws a frame: Qt acknowledges that state before the window hears of it, and a
// frame of the fixed size under that state would end the program's connection. The size itself
// is left to the window.

#include <QObject>

class QWidget;

class FixedFrame : public QObject {
    Q_OBJECT

  public:
    // Watches `window`, whose child it becomes; whether the window is fixed in size is asked at
    // each request, since a message box fixes its size only as it is shown.
    explicit FixedFrame(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TakeBack();
    void ShowAfresh();

    QWidget* window_;
    // Set while the state being taken back is one the compositor set on its own.
    bool compositorSet_ = false;
};
