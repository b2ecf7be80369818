#pragma once
// How far the window's pixel table grows with the desktop's font. Owns the factor, measured once
// from a font; placing the controls is left to the window.

#include <QFont>
#include <QRect>
#include <QSize>

class CellScale {
  public:
    // The character cell the table was drawn for: DejaVu Sans 9 pt at 96 dpi.
    static constexpr QSize kReferenceCell{6, 14};

    explicit CellScale(const QFont& font);

    double Factor() const { return factor_; }
    QRect Scaled(const QRect& place) const;
    QSize Scaled(const QSize& size) const;

  private:
    int Scaled(int pixels) const;

    double factor_ = 1.0;
};
