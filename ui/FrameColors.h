#pragma once
// The look of a frame window and its controls: grey with black text, or the desktop's own
// colours when its palette is dark, kept up as the desktop's palette changes. The window's
// controls are left to it.

#include <QColor>
#include <QObject>

class QWidget;

class FrameColors : public QObject {
  public:
    static constexpr QRgb kBkColor = 0xFFC0C0C0;  // RGB(192, 192, 192)
    static constexpr QRgb kTextColor = 0xFF000000;

    explicit FrameColors(QWidget* window);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Apply();

    QWidget* window_;
};
