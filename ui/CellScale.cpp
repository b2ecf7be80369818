#include "CellScale.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

CellScale::CellScale(const QFont& font) {
    const QFontMetrics metrics(font);
    const double wider = double(metrics.averageCharWidth()) / kReferenceCell.width();
    const double taller = double(metrics.height()) / kReferenceCell.height();
    // The larger ratio keeps the proportions and gives every text at least its reference room; a
    // smaller font keeps the table as it is.
    factor_ = std::max({1.0, wider, taller});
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
