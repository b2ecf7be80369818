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
#include "FocusMarks.h"
#include "UiTestFixture.h"

namespace {

// How far the picked row's look stands apart from a row not picked.
constexpr double kPickedSeen = 1.5;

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
    // A row's own colour, beside its name and inside where a focus frame would be.
    static QColor Inside(QWidget* row) {
        return row->grab().toImage().pixelColor(kFrameDepth + 2, row->height() / 2);
    }

    std::unique_ptr<BatchWindow> batch_;
    QList<QWidget*> rows_;
    QList<QWidget*> stops_;
};

TEST_F(BatchWindowFocusTest, EachStopOfTabAloneShowsAWholeFocusFrameAndThePickedRowAQuietLook) {
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.name);
        if (look.dark) {
            SetDesktopPalette(FusionDark());
        }
        OpenBatch();
        // Opened active, the first row holds the focus, but no key has moved it there.
        ASSERT_EQ(QApplication::focusWidget(), rows_[0]);
        EXPECT_EQ(MarkedControls(stops_, Window()), QStringList());
        // Round the window, back to the first row.
        ExpectOneWholeMarkRoundTab(stops_, Window());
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
