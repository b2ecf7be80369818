#include "CellScale.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {

// The larger ratio keeps the proportions and gives every text at least its reference room.
double CellRatio(const QFont& font) {
    const QFontMetrics metrics(font);
    const double wider = double(metrics.averageCharWidth()) / CellScale::kReferenceCell.width();
    const double taller = double(metrics.height()) / CellScale::kReferenceCell.height();
    return std::max(wider, taller);
}

// The font as a window on `screen` resolves it, whatever resolution the font was made for.
// Qt 6.4.2 on Wayland: the desktop's font is made before the compositor has announced its
// outputs, at the 100 dpi Qt assumes without a screen, and keeps that resolution, while the
// controls draw it at the screen's; measured as it is, it sizes the table too large at 96 dpi and
// far too small at a large font. Drop when the application's font follows the screen there.
QFont AtResolutionOf(const QScreen& screen, const QFont& font) {
    constexpr double kMetersPerInch = 0.0254;
    const int dotsPerMeter = int(std::lround(screen.logicalDotsPerInchY() / kMetersPerInch));
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return QFont(font, &device);
}

}  // namespace

CellScale::CellScale(const QFont& font) : font_(font) {
    // A smaller font keeps the table as it is.
    factor_ = std::max(1.0, CellRatio(font));
}

CellScale::CellScale(const QFont& font, QSize table, QSize room) : CellScale(font) {
    const double fits =
        std::min(double(room.width()) / table.width(), double(room.height()) / table.height());
    // A screen too small for the table at the reference font gets it smaller still.
    if (factor_ <= fits) {
        return;
    }
    factor_ = fits;
    while (CellRatio(font_) > fits && Shrink(font_)) {
    }
}

bool CellScale::Shrink(QFont& font) {
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        return font.pointSizeF() > 1;
    }
    font.setPixelSize(font.pixelSize() - 1);
    return font.pixelSize() > 1;
}

CellScale CellScale::OnScreen(const QFont& font, QSize table) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return CellScale(font);
    }
    return CellScale(AtResolutionOf(*screen, font), table,
                     screen->availableGeometry().size() - kFrameRoom);
}

QRect CellScale::Scaled(const QRect& place) const {
    // Edges rather than sizes are scaled, so controls that meet in the table still meet.
    const QPoint topLeft(Scaled(place.x()), Scaled(place.y()));
    const QPoint end(Scaled(place.x() + place.width()), Scaled(place.y() + place.height()));
    return {topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())};
}

QSize CellScale::Scaled(const QSize& size) const {
    return {Scaled(size.width()), Scaled(size.height())};
}

int CellScale::Scaled(int pixels) const {
    return static_cast<int>(std::lround(pixels * factor_));
}
