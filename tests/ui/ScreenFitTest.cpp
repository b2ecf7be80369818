// The main window and the batch window on a laptop's screen of 1366x768 at the desktop fonts and
// scalings people set there: with its frame each fits the screen's available area, below its own
// size where it must, and its font shrinks where it must, so every text stays whole.
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "BatchWindow.h"
#include "LameWindows.h"
#include "TextFitsBox.h"
#include "UiTestFixture.h"

#ifndef ONDRIX_SCREEN_SCALE
#define ONDRIX_SCREEN_SCALE 100
#endif

namespace {

constexpr double kScale = ONDRIX_SCREEN_SCALE / 100.0;

class ScreenFitTest : public UiTestFixture, public testing::WithParamInterface<int> {};

TEST_P(ScreenFitTest, TheWindowAndItsFrameFitTheScreenWithEveryTextWhole) {
    const QFont desktop(QStringLiteral("DejaVu Sans"), GetParam());
    SetDesktopFont(desktop);
    TMainWindow* window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_DOUBLE_EQ(window->devicePixelRatio(), kScale);
    const QRect available = window->screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(int(1366 / kScale), int(768 / kScale)));

    QStringList cut;
    for (QWidget* control : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control->isWindow()) {
            continue;  // the right-click menu, a window of its own in the desktop's font
        }
        EXPECT_EQ(control->font(), window->font()) << control->objectName().toStdString();
        if (!TextFitsBox(control)) {
            cut << control->property("text").toString();
        }
    }
    EXPECT_EQ(cut, QStringList());
    if (GetParam() == 9 && kScale == 1.0) {
        // The reference font: the table to the pixel, in the desktop's own font.
        EXPECT_EQ(window->size(), QSize(741, 448));
        EXPECT_EQ(window->font(), desktop);
        return;
    }
    EXPECT_LE(window->width() + CellScale::kFrameRoom.width(), available.width());
    EXPECT_LE(window->height() + CellScale::kFrameRoom.height(), available.height());
    // The cap leaves no more than the frame's room free.
    EXPECT_GE(window->height() + CellScale::kFrameRoom.height(), available.height() - 1);
    EXPECT_LT(window->font().pointSizeF(), desktop.pointSizeF());
    // The table grew, or shrank, by its width against 741; the font's cell no more.
    const double factor = window->width() / 741.0;
    const QFontMetrics metrics(window->font());
    EXPECT_LE(metrics.height(), 14 * factor);
    EXPECT_LE(metrics.averageCharWidth(), 6 * factor);
    // The widest group box still reaches the window's right-hand side, as in the table.
    int right = 0;
    for (const QGroupBox* group : window->findChildren<QGroupBox*>()) {
        right = std::max(right, group->geometry().right());
    }
    EXPECT_NEAR(right, 730 * factor, 2);
}

INSTANTIATE_TEST_SUITE_P(LaptopFonts, ScreenFitTest, testing::Values(9, 16, 20),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::to_string(row.param) + "pt_at" +
                                    std::to_string(ONDRIX_SCREEN_SCALE);
                         });

// The batch window of sixteen encoders at once on the same laptop: it fits with its frame, its
// rows scroll and its console shrinks rather than push it past the screen (and its fonts shrink
// where even that is not enough), its rows take their full room where the screen has it, and
// every text it shows is whole, each row's file name among them.
class BatchWindowFitTest : public UiTestFixture, public testing::WithParamInterface<int> {};

TEST_P(BatchWindowFitTest, FitsTheScreenWithEveryTextWhole) {
    SetDesktopFont(QFont(QStringLiteral("DejaVu Sans"), GetParam()));
    constexpr std::size_t kJobs = 16;
    BatchWindow window(kJobs);
    for (RunId run = 1; run <= kJobs; ++run) {
        window.AddRun(run);
        window.ShowBatchPlace(run, {"Song " + std::to_string(run) + ".wav", run, 120});
    }
    window.EndRun(1);
    window.FileFinished();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_DOUBLE_EQ(window.devicePixelRatio(), kScale);
    auto* line = window.findChild<QLabel*>(QStringLiteral("BatchLine"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->text().startsWith("1 of 120 files done"); }));

    const QRect available = window.screen()->availableGeometry();
    EXPECT_LE(window.width() + CellScale::kFrameRoom.width(), available.width());
    EXPECT_LE(window.height() + CellScale::kFrameRoom.height(), available.height());
    QStringList cut;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isVisibleTo(&window) && !TextFitsBox(control)) {
            cut << control->property("text").toString();
        }
    }
    for (const QLabel* place : window.findChildren<QLabel*>(QStringLiteral("BatchPlace"))) {
        if (place->isVisibleTo(&window) && place->text() != place->accessibleName()) {
            cut << place->text();
        }
    }
    EXPECT_EQ(cut, QStringList());

    // Whole rows and console lines in view: six rows and eight lines where the screen has the
    // room, one row and three lines at the least.
    const auto* list = window.findChild<QScrollArea*>();
    const auto* console = window.findChild<QPlainTextEdit*>(QStringLiteral("EncoderLog"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(console, nullptr);
    const int rowsInView = list->viewport()->height() / BatchRowsInFlight().front()->height();
    const int linesInView = console->viewport()->height() / console->fontMetrics().lineSpacing();
    if (kScale == 1.0) {
        EXPECT_EQ(rowsInView, 6);
        EXPECT_GE(linesInView, 8);
    } else {
        EXPECT_GE(rowsInView, 1);
        EXPECT_GE(linesInView, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(LaptopFonts, BatchWindowFitTest, testing::Values(9, 16, 20),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::to_string(row.param) + "pt_at" +
                                    std::to_string(ONDRIX_SCREEN_SCALE);
                         });

}  // namespace
