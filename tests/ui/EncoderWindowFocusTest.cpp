// The LAME window of one file with the keyboard alone, on a real X server with a window manager:
// opened active it shows no focus mark; at each stop of Tab the control that has the focus, and
// no other, shows one, whole along its four sides and over its whole depth, in the light palette
// and a dark one, and the texts keep clear of it. Measured on the pixels of each control's grab.
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "ContrastRule.h"
#include "EncoderWindow.h"
#include "FocusMarks.h"
#include "ProcessLauncher.h"
#include "UiTestFixture.h"

namespace {

// More lines, and longer ones, than the console shows at once: its text reaches every edge and
// both scroll bars show, each of which could cover the focus frame.
QByteArray ConsoleLines() {
    QByteArray lines;
    for (int line = 0; line < 40; ++line) {
        lines += QByteArray(200, '*') + '\n';
    }
    return lines;
}

// Whether every pixel of the band along the edge of `image` where a focus frame goes has the
// window's colour.
bool BandIsPlain(const QImage& image, const QColor& window) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inBand =
                std::min({x, y, image.width() - 1 - x, image.height() - 1 - y}) < kFrameDepth;
            if (inBand && image.pixelColor(x, y) != window) {
                return false;
            }
        }
    }
    return true;
}

class EncoderWindowFocusTest : public UiTestFixture {
  protected:
    // The window of the first file of five, with a screenful of the encoder's output, opened
    // active as the highest priority opens it.
    void OpenLameWindow() {
        lame_ = std::make_unique<EncoderWindow>(launcher_, 1);
        lame_->ShowBatchPlace({"1.wav", 1, 5});
        lame_->AddOutput(ConsoleLines());
        lame_->show();
        lame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(lame_.get()));
        place_ = lame_->findChild<QWidget*>(QStringLiteral("BatchPlace"));
        console_ = lame_->findChild<QPlainTextEdit*>(QStringLiteral("EncoderLog"));
        ASSERT_NE(place_, nullptr);
        ASSERT_NE(console_, nullptr);
        ASSERT_TRUE(console_->verticalScrollBar()->isVisible());
        ASSERT_TRUE(console_->horizontalScrollBar()->isVisible());
        stops_ = {place_, console_};
    }
    QColor Window() const { return lame_->palette().color(QPalette::Window); }

    ProcessLauncher launcher_;
    std::unique_ptr<EncoderWindow> lame_;
    QWidget* place_ = nullptr;
    QPlainTextEdit* console_ = nullptr;
    QList<QWidget*> stops_;
};

TEST_F(EncoderWindowFocusTest, EachStopOfTabAloneShowsAWholeFocusFrame) {
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.name);
        if (look.dark) {
            SetDesktopPalette(FusionDark());
        }
        OpenLameWindow();
        // Opened active, the line that names the file holds the focus, but no key has moved it
        // there; its text stays clear of where the mark would go.
        ASSERT_EQ(QApplication::focusWidget(), place_);
        EXPECT_EQ(MarkedControls(stops_, Window()), QStringList());
        EXPECT_TRUE(BandIsPlain(place_->grab().toImage(), Window()));
        // To the console and back to the line.
        ExpectOneWholeMarkRoundTab(stops_, Window());
    }
}

}  // namespace
