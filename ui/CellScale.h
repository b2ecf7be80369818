#pragma once
// How far the window's pixel table grows with the desktop's font, as far as the screen has room
// for it. Owns the factor, measured once from a font, and the font that fits the factor's cell;
// placing the controls and taking the font is left to the window.

#include <QFont>
#include <QRect>
#include <QSize>

class CellScale {
  public:
    // The character cell the table was drawn for: DejaVu Sans 9 pt at 96 dpi.
    static constexpr QSize kReferenceCell{6, 14};
    // Kept free around the window for the frame the desktop draws: its borders and a title bar
    // (37 pixels high on GNOME, 30 where Qt draws it on Wayland).
    static constexpr QSize kFrameRoom{16, 48};

    explicit CellScale(const QFont& font);
    // The same, capped so that a table of `table` fits into `room`, below the reference size
    // where the room is smaller. Where the cap applies, the font is made smaller until its cell
    // fits the capped one, so the texts keep their room.
    CellScale(const QFont& font, QSize table, QSize room);
    // For a table on the primary screen, where a new window opens: its available area less the
    // frame, and the font measured at the screen's resolution, as the window's controls take it.
    static CellScale OnScreen(const QFont& font, QSize table);
    // Makes `font` one step smaller: half a point, or a pixel for a font set in pixels; false
    // once it is down to one.
    static bool Shrink(QFont& font);

    double Factor() const { return factor_; }
    // The font the table is scaled for; the desktop's own one unless the cap applies.
    const QFont& Font() const { return font_; }
    QRect Scaled(const QRect& place) const;
    QSize Scaled(const QSize& size) const;

  private:
    int Scaled(int pixels) const;

    double factor_ = 1.0;
    QFont font_;
};
