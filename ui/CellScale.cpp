#include "CellScale.h"

#include <QFontMetrics>
#include <QGuiApplication>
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
    return CellScale(font, table, screen->availableGeometry().size() - kFrameRoom);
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
