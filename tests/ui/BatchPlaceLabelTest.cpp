#include "BatchPlaceLabel.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QTest>

#include "EncoderWindow.h"
#include "ProcessLauncher.h"

namespace {

const QString kEllipsis(QChar(0x2026));

TEST(BatchPlaceLabelTest, ALongNameLosesItsMiddleNeverThePlaceNorHoldsTheWindowsWidth) {
    const struct {
        const char* label;
        std::string name;
        // The user sets the window to each width in turn; true where the whole line fits.
        std::vector<std::pair<int, bool>> widths;
    } kCases[] = {
        {"short name", "SONG.WAV", {{640, true}, {300, true}}},
        // Shown as they are: not taken for the line's own placeholders, nor for markup.
        {"name holding placeholders", "take %2 of %3.wav", {{640, true}}},
        {"name that looks like markup", "<b>LOUD</b>.wav", {{640, true}}},
        {"long name",
         std::string(150, 'a') + std::string(150, 'z') + ".wav",
         {{4000, true}, {640, false}, {300, false}, {4000, true}}},
    };
    ProcessLauncher launcher;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        EncoderWindow window(launcher, kNoRun);
        window.resize(c.widths.front().first, 320);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.ShowBatchPlace({c.name, 3, 12});
        auto* line = window.findChild<QLabel*>("BatchPlace");
        const QString whole = QString::fromStdString(c.name) + ", 3 of 12";
        EXPECT_EQ(line->toolTip(), whole);
        EXPECT_EQ(line->textFormat(), Qt::PlainText);
        // What a screen reader reads: the whole line, whatever the window's width.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), whole);
        for (const auto& [width, fits] : c.widths) {
            SCOPED_TRACE(width);
            window.resize(width, 320);
            EXPECT_EQ(window.width(), width);
            const QString text = line->text();
            EXPECT_LE(line->fontMetrics().horizontalAdvance(text), line->contentsRect().width());
            if (fits) {
                EXPECT_EQ(text, whole);
            } else {
                EXPECT_TRUE(text.startsWith("aaa")) << text.toStdString();
                EXPECT_TRUE(text.endsWith("zzz.wav, 3 of 12")) << text.toStdString();
                EXPECT_TRUE(text.contains(kEllipsis));
            }
        }
    }
}

}  // namespace
