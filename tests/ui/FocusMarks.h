#pragma once
// How plainly a control's grab shows a focus frame along its edge: the weakest line across the
// frame's depth, on the weakest of its four sides, against the window's colour; and a round of
// Tab through a window's stops, each checked for the one mark. The window is left to the test.

#include <gtest/gtest.h>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "ContrastRule.h"

// The depth of a focus frame, and the length at each end of a side left out, where a button's
// corners are round.
inline constexpr int kFrameDepth = 2;
inline constexpr int kCorner = 4;

// Along each side of a control's edge, every line across the frame's depth counts with its pixel
// farthest from the window's colour (any mark at all) or its nearest (a mark the whole depth).
enum class Depth { Any, Whole };

inline double LineContrast(const QImage& image, const QColor& window, Depth depth, QPoint start,
                           QPoint inwards) {
    double farthest = 1.0;
    double nearest = 21.0;
    for (int d = 0; d < kFrameDepth; ++d) {
        const double contrast = Contrast(image.pixelColor(start + d * inwards), window);
        farthest = std::max(farthest, contrast);
        nearest = std::min(nearest, contrast);
    }
    return depth == Depth::Any ? farthest : nearest;
}

// How plainly the edge of `image` stands out from `window` along the weakest line of its weakest
// side.
inline double EdgeContrast(const QImage& image, const QColor& window, Depth depth) {
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    double weakest = 21.0;
    for (int x = kCorner; x <= right - kCorner; ++x) {
        weakest = std::min({weakest, LineContrast(image, window, depth, {x, 0}, {0, 1}),
                            LineContrast(image, window, depth, {x, bottom}, {0, -1})});
    }
    for (int y = kCorner; y <= bottom - kCorner; ++y) {
        weakest = std::min({weakest, LineContrast(image, window, depth, {0, y}, {1, 0}),
                            LineContrast(image, window, depth, {right, y}, {-1, 0})});
    }
    return weakest;
}

inline QString Name(const QWidget* control) {
    return control->accessibleName().isEmpty() ? control->objectName() : control->accessibleName();
}

// The names of the `controls` whose edge shows a mark of any depth on the window's colour.
inline QStringList MarkedControls(const QList<QWidget*>& controls, const QColor& window) {
    QStringList marked;
    for (QWidget* control : controls) {
        if (EdgeContrast(control->grab().toImage(), window, Depth::Any) >= kVisible) {
            marked << Name(control);
        }
    }
    return marked;
}

// The looks a window is tried in: the desktop's light palette and a dark one.
struct Look {
    const char* name;
    bool dark;
};
inline constexpr Look kLooks[] = {{"light", false}, {"dark", true}};

// Tab once round `stops`, from the first, which holds the focus, back to it: the control each
// press reached, and no other, shows a mark, over the frame's whole depth.
inline void ExpectOneWholeMarkRoundTab(const QList<QWidget*>& stops, const QColor& window) {
    for (qsizetype stop = 1; stop <= stops.size(); ++stop) {
        QWidget* expected = stops[stop % stops.size()];
        SCOPED_TRACE(Name(expected).toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), expected);
        EXPECT_EQ(MarkedControls(stops, window), QStringList{Name(expected)});
        EXPECT_GE(EdgeContrast(expected->grab().toImage(), window, Depth::Whole), kVisible);
    }
}
