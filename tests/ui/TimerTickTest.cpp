// What each tick does to the window: the screen-saver permission, the priority readout and the
// marquee of the input field. The tests tick by hand.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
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
// read from where the text's first character is drawn.
int ViewOffset(const QPlainTextEdit* input, int atStart) {
    const int left = input->cursorRect(QTextCursor(input->document())).left();
    return (atStart - left) / input->fontMetrics().averageCharWidth();
}

struct MarqueeRow {
    const char* name;
    // The input text set before the tick of that number (counted from 0), and how it is set.
    std::map<int, QString> texts;
    std::vector<int> views;      // the field's view after each tick
    std::vector<int> positions;  // ScrollPos after each tick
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

// The view moves by the step from where it stands and stays within the text; a new text is shown
// from its start. ScrollPos counts on regardless.
TEST_F(TimerTickTest, InputFieldViewMovesWithinItsTextAndANewTextShowsFromItsStart) {
    const QString fifty = QStringLiteral("/music/") + QString(43, QLatin1Char('x'));
    const QString shortText = QStringLiteral("/music/a.wav");
    const std::vector<MarqueeRow> rows = {
        {"empty text: the view stays, the count goes one and back",
         {{0, QString()}},
         {0, 0, 0, 0},
         {1, 0, 1, 0}},
        {"31 characters: one character and back",
         {{0, QString(31, 'a')}},
         {1, 0, 1, 0},
         {1, 0, 1, 0}},
        {"50 characters: 20 towards the end, 20 back, and out again",
         {{0, fifty}},
         Concat(Concat(Ramp(1, 20), Ramp(19, 0)), {1, 2}),
         Concat(Concat(Ramp(1, 20), Ramp(19, 0)), {1, 2})},
        {"a long text replaced by a short one shows from its start",
         {{0, fifty}, {3, shortText}},
         {1, 2, 3, 1, 0, 1, 0},
         {1, 2, 3, 4, 3, 4, 3}},
        {"a short text after a long one at its turn",
         {{0, fifty}, {20, shortText}},
         Concat(Ramp(1, 20), {0, 1, 0}),
         Concat(Ramp(1, 20), {19, 20, 19})},
        {"one character: the view goes no further than the text",
         {{0, fifty}, {5, QStringLiteral("a")}},
         {1, 2, 3, 4, 5, 1, 0, 1},
         {1, 2, 3, 4, 5, 6, 5, 6}},
    };
    for (const MarqueeRow& row : rows) {
        SCOPED_TRACE(row.name);
        TMainWindow* window = OpenWindow();
        window->show();
        auto* input = Control<QPlainTextEdit>("InputEdit");
        const int atStart = input->cursorRect(QTextCursor(input->document())).left();
        std::vector<int> views;
        std::vector<int> positions;
        for (size_t tick = 0; tick < row.views.size(); ++tick) {
            if (const auto text = row.texts.find(int(tick)); text != row.texts.end()) {
                input->setPlainText(text->second);
                // Shown from its start at once, before the next tick.
                EXPECT_EQ(ViewOffset(input, atStart), 0) << "tick " << tick;
            }
            window->TimerTick();
            views.push_back(ViewOffset(input, atStart));
            positions.push_back(window->InputMarquee().ScrollPos());
        }
        EXPECT_EQ(views, row.views);
        EXPECT_EQ(positions, row.positions);
    }
}

// The marquee repaints the field on every tick: its lines keep their shaped glyphs for the next
// repaint, whichever way the text came.
TEST_F(TimerTickTest, InputFieldKeepsItsShapedLinesForEveryNewText) {
    OpenWindow();
    auto* input = Control<QPlainTextEdit>("InputEdit");
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"set whole", [input] { input->setPlainText(QStringLiteral("/music/a long name.wav")); }},
        {"typed", [input] { input->insertPlainText(QStringLiteral(" and more")); }},
        {"two lines", [input] { input->setPlainText(QStringLiteral("/music/a.wav\n/b.wav")); }},
        {"emptied", [input] { input->clear(); }},
    };
    for (const auto& [name, setText] : ways) {
        SCOPED_TRACE(name);
        setText();
        for (QTextBlock block = input->document()->begin(); block.isValid(); block = block.next()) {
            EXPECT_TRUE(block.layout()->cacheEnabled()) << block.text().toStdString();
        }
    }
}

}  // namespace
