#pragma once
// Gives a horizontal scroll bar that has the focus the keys of the desktop's scroll bars: Left and
// Up one step towards its minimum, Right and Down one towards its maximum, Home and End to either
// end, and Page Up and Page Down a page step of their own, so that the keys can take bigger steps
// than a click beside the handle, which keeps the bar's page step. Installing it on the bar is
// left to the window.

#include <QObject>

class ScrollBarKeys : public QObject {
    Q_OBJECT

  public:
    explicit ScrollBarKeys(int keyPageStep) : keyPageStep_(keyPageStep) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    int keyPageStep_;
};
