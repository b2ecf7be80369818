// The main window on a laptop's screen of 1366x768 at the desktop fonts people set there: with
// its frame it fits the screen's available area, and its font shrinks with the table, so every
// text keeps the room the table gives it.
#include <QFontMetrics>
#include <QGroupBox>
#include <QScreen>
#include <QTest>

#include "UiTestFixture.h"

namespace {

class ScreenFitTest : public UiTestFixture, public testing::WithParamInterface<int> {};

TEST_P(ScreenFitTest, TheWindowAndItsFrameFitTheScreenWithEveryTextInItsCell) {
    const QFont desktop(QStringLiteral("DejaVu Sans"), GetParam());
    SetDesktopFont(desktop);
    TMainWindow* window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect available = window->screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1366, 768));

    if (GetParam() == 9) {
        // The reference font: the table to the pixel, in the desktop's own font.
        EXPECT_EQ(window->size(), QSize(741, 448));
        EXPECT_EQ(window->font(), desktop);
        return;
    }
    EXPECT_LE(window->frameGeometry().width(), available.width());
    EXPECT_LE(window->frameGeometry().height(), available.height());
    // The cap leaves no more than the frame's room free.
    EXPECT_GE(window->height() + CellScale::kFrameRoom.height(), available.height() - 1);
    EXPECT_LT(window->font().pointSizeF(), desktop.pointSizeF());
    // The table grew by its width over 741; the font's cell grew no more.
    const double factor = window->width() / 741.0;
    const QFontMetrics metrics(window->font());
    EXPECT_LE(metrics.height(), 14 * factor);
    EXPECT_LE(metrics.averageCharWidth(), 6 * factor);
    for (QWidget* control : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->isWindow()) {
            continue;  // the right-click menu, a window of its own in the desktop's font
        }
        EXPECT_EQ(control->font(), window->font()) << control->objectName().toStdString();
    }
    // The widest group box still reaches the window's right-hand side, as in the table.
    int right = 0;
    for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
        right = std::max(right, group->geometry().right());
    }
    EXPECT_NEAR(right, 730 * factor, 2);
}

INSTANTIATE_TEST_SUITE_P(LaptopFonts, ScreenFitTest, testing::Values(9, 16, 20),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::to_string(row.param) + "pt";
                         });

}  // namespace
