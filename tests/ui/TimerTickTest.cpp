// What each tick does to the window: the screen-saver permission, the priority readout and the
// marquee of the input field. The tests tick by hand.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <map>
#include <vector>

#include "UiTestFixture.h"

namespace {

class TimerTickTest : public UiTestFixture {};

TEST_F(TimerTickTest, ScreenSaverPermissionFollowsItsCheckBoxOnTheNextTick) {
    TMainWindow* window = OpenWindow();
    EXPECT_TRUE(window->ScreenSaverAllowed());
    window->TimerTick();
    EXPECT_FALSE(window->ScreenSaverAllowed());
    Control<QCheckBox>("ScreenSaverCheck")->setCheckState(Qt::Checked);
    EXPECT_FALSE(window->ScreenSaverAllowed());
    window->TimerTick();
    EXPECT_TRUE(window->ScreenSaverAllowed());
}

TEST_F(TimerTickTest, PriorityReadoutFollowsTheScrollBarWithinOneTick) {
    TMainWindow* window = OpenWindow();
    auto* bar = Control<QScrollBar>("PriorityBar");
    auto* readout = Control<QLabel>("PriorityReadout");
    for (const int position : {0, 3, 1, 4}) {
        bar->setValue(position);
        window->TimerTick();
        EXPECT_EQ(readout->text(), QString::number(position));
        EXPECT_EQ(window->PriorityPosition(), position);
    }
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    window->TimerTick();
    EXPECT_EQ(readout->text(), QStringLiteral("2"));
}

// Where the field's view stands, in average characters of its font from the start of the text:
// read from where the text's first character is drawn, so it counts past the text's end too.
int ViewOffset(const QPlainTextEdit* input, int atStart) {
    const int left = input->cursorRect(QTextCursor(input->document())).left();
    return (atStart - left) / input->fontMetrics().averageCharWidth();
}

struct MarqueeRow {
    const char* name;
    // The input text set before the tick of that number (counted from 0).
    std::map<int, QString> texts;
    std::vector<int> offsets;  // after each tick
};

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> Ramp(int from, int to) {
    std::vector<int> values;
    const int step = from <= to ? 1 : -1;
    for (int value = from; value != to + step; value += step) {
        values.push_back(value);
    }
    return values;
}

TEST_F(TimerTickTest, InputFieldViewMovesByWholeCharactersPastTheEndOfItsText) {
    const QString fifty = QStringLiteral("/music/") + QString(43, QLatin1Char('x'));
    const std::vector<MarqueeRow> rows = {
        {"empty text: one character and back", {{0, QString()}}, {1, 0, 1, 0, 1, 0}},
        {"31 characters: one character and back",
         {{0, QString(31, QLatin1Char('a'))}},
         {1, 0, 1, 0}},
        {"50 characters: 20 towards the end, 20 back, and out again",
         {{0, fifty}},
         Concat(Concat(Ramp(1, 20), Ramp(19, 0)), {1, 2})},
        {"a long text replaced by a short one stays between two neighbours",
         {{0, fifty}, {3, QStringLiteral("/music/a.wav")}},
         {1, 2, 3, 4, 3, 4, 3, 4}},
    };
    for (const MarqueeRow& row : rows) {
        SCOPED_TRACE(row.name);
        TMainWindow* window = OpenWindow();
        window->show();
        auto* input = Control<QPlainTextEdit>("InputEdit");
        const int atStart = input->cursorRect(QTextCursor(input->document())).left();
        std::vector<int> offsets;
        for (size_t tick = 0; tick < row.offsets.size(); ++tick) {
            if (const auto text = row.texts.find(int(tick)); text != row.texts.end()) {
                input->setPlainText(text->second);
            }
            window->TimerTick();
            offsets.push_back(ViewOffset(input, atStart));
            EXPECT_EQ(window->InputMarquee().ScrollPos(), offsets.back()) << "tick " << tick;
        }
        EXPECT_EQ(offsets, row.offsets);
    }
}

}  // namespace
