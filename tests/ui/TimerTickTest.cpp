// What each tick does to the window: the screen-saver permission, the priority readout and the
// marquee of the input field. The tests tick by hand.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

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

TEST_F(TimerTickTest, InputFieldScrollsByCharactersAndTurnsBack) {
    TMainWindow* window = OpenWindow();
    window->show();
    auto* input = Control<QPlainTextEdit>("InputEdit");
    QScrollBar* sideways = input->horizontalScrollBar();
    const int character = input->fontMetrics().averageCharWidth();

    // An empty field: the marquee only wobbles between 1 and 0.
    window->TimerTick();
    EXPECT_EQ(window->InputMarquee().ScrollPos(), 1);
    window->TimerTick();
    EXPECT_EQ(window->InputMarquee().ScrollPos(), 0);

    input->setPlainText(QStringLiteral("/music/") + QString(43, QLatin1Char('x')));
    ASSERT_GT(sideways->maximum(), 3 * character);
    for (int tick = 1; tick <= 20; ++tick) {
        window->TimerTick();
        EXPECT_EQ(window->InputMarquee().ScrollPos(), tick);
        EXPECT_EQ(sideways->value(), std::min(tick * character, sideways->maximum()));
    }
    window->TimerTick();
    EXPECT_EQ(window->InputMarquee().ScrollPos(), 19);
    EXPECT_EQ(window->InputMarquee().ScrollStep(), -1);
}

}  // namespace
