// The batch window with the keyboard alone, on a real X server with a window manager: at each
// stop of Tab the control that has the focus, and no other, shows a focus mark, whole along its
// four sides, and the picked row keeps a quieter look of its own, in the light palette and a dark
// one. Measured on the pixels of each control's grab.
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "BatchWindow.h"
#include "ContrastRule.h"
#include "UiTestFixture.h"

namespace {

// The depth of a focus frame, and the length at each end of a side left out, where a button's
// corners are round.
constexpr int kFrameDepth = 2;
constexpr int kCorner = 4;
// How far the picked row's look stands apart from a row not picked.
constexpr double kPickedSeen = 1.5;

// Along each side of a control's edge, every line across the frame's depth counts with its pixel
// farthest from the window's colour (any mark at all) or its nearest (a mark the whole depth).
enum class Depth { Any, Whole };

double LineContrast(const QImage& image, const QColor& window, Depth depth, QPoint start,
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
double EdgeContrast(const QImage& image, const QColor& window, Depth depth) {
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

QString Name(const QWidget* control) {
    return control->accessibleName().isEmpty() ? control->objectName() : control->accessibleName();
}

class BatchWindowFocusTest : public UiTestFixture {
  protected:
    // A batch of five files at three encoders at once, the first three in flight, its window
    // opened active as the highest priority opens it.
    void OpenBatch() {
        batch_ = std::make_unique<BatchWindow>(3);
        for (RunId run = 1; run <= 3; ++run) {
            batch_->AddRun(run);
            batch_->ShowBatchPlace(run, {std::to_string(run) + ".wav", run, 5});
        }
        batch_->show();
        batch_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(batch_.get()));
        rows_ = batch_->findChildren<QWidget*>(QStringLiteral("BatchRow"));
        ASSERT_EQ(rows_.size(), 3);
        stops_ = rows_;
        stops_ << batch_->findChild<QPlainTextEdit*>(QStringLiteral("EncoderLog"))
               << batch_->findChild<QPushButton*>(QStringLiteral("StopButton"));
    }
    QColor Window() const { return batch_->palette().color(QPalette::Window); }
    // The stops of Tab whose edge shows a mark of any depth.
    QStringList Marked() const {
        QStringList marked;
        for (QWidget* control : stops_) {
            if (EdgeContrast(control->grab().toImage(), Window(), Depth::Any) >= kVisible) {
                marked << Name(control);
            }
        }
        return marked;
    }
    // A row's own colour, beside its name and inside where a focus frame would be.
    static QColor Inside(QWidget* row) {
        return row->grab().toImage().pixelColor(kFrameDepth + 2, row->height() / 2);
    }

    std::unique_ptr<BatchWindow> batch_;
    QList<QWidget*> rows_;
    QList<QWidget*> stops_;
};

TEST_F(BatchWindowFocusTest, EachStopOfTabAloneShowsAWholeFocusFrameAndThePickedRowAQuietLook) {
    const struct {
        const char* name;
        bool dark;
    } kLooks[] = {{"light", false}, {"dark", true}};
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.name);
        if (look.dark) {
            SetDesktopPalette(FusionDark());
        }
        OpenBatch();
        // Opened active, the first row holds the focus, but no key has moved it there.
        ASSERT_EQ(QApplication::focusWidget(), rows_[0]);
        EXPECT_EQ(Marked(), QStringList());
        // Round the window, back to the first row.
        for (qsizetype stop = 1; stop <= stops_.size(); ++stop) {
            QWidget* expected = stops_[stop % stops_.size()];
            SCOPED_TRACE(Name(expected).toStdString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), expected);
            EXPECT_EQ(Marked(), QStringList{Name(expected)});
            EXPECT_GE(EdgeContrast(expected->grab().toImage(), Window(), Depth::Whole), kVisible);
        }
        // With the focus past the rows, the last row it reached stays picked: the console shows
        // that row's output.
        stops_.back()->setFocus(Qt::TabFocusReason);
        const QColor picked = Inside(rows_[0]);
        const QColor text = batch_->palette().color(QPalette::WindowText);
        EXPECT_GE(Contrast(picked, Inside(rows_[1])), kPickedSeen);
        EXPECT_EQ(Inside(rows_[1]), Inside(rows_[2]));
        EXPECT_GE(Contrast(picked, text), kReadable);
    }
}

}  // namespace
