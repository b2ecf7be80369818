// The keyboard alone: Tab and Shift+Tab (and Ctrl with either) go through every enabled control
// in creation order, the priority bar moves with its keys, Space presses or checks, the Menu key
// and Shift+F10 open the window's menu, while Return and Enter press no button and the arrow keys
// move no radio check; at start the window itself holds the focus. Real key events through the
// application.
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "UiTestFixture.h"
#include "WavWriter.h"

namespace {

class KeyboardTest : public UiTestFixture {
  protected:
    TMainWindow* OpenActiveWindow() {
        TMainWindow* window = OpenWindow();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    // Presses the key where the focus is, as the application delivers it.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static QString FocusName() {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName() : QStringLiteral("<none>");
    }
    // Tab from the window itself until the control has the focus, once round at most.
    void TabTo(const QString& name) {
        window_->setFocus();
        for (int press = 0; press < 30 && FocusName() != name; ++press) {
            Press(Qt::Key_Tab);
        }
        ASSERT_EQ(FocusName(), name);
    }
};

// Every control a user can change, in creation order; the disabled input, encoder location and
// resample controls are passed over.
const QStringList kTabOrder = {
    "BrowseInputButton", "MakeBatchButton", "StartButton",      "BrowseEncoderButton",
    "PriorityBar",       "ReplaceCheck",    "ScreenSaverCheck", "MonoRadio",
    "StereoRadio",       "JointRadio",      "MidSideRadio",     "PsychoCheck",
    "Band21Check",       "BlockTypesCheck", "HighQualityCheck", "BitrateEdit",
    "VbrCheck",          "QualityEdit",     "SwapBytesCheck",   "CrcCheck",
    "CopyrightCheck",    "CopyCheck",
};

QStringList Reversed(QStringList names) {
    std::reverse(names.begin(), names.end());
    return names;
}

TEST_F(KeyboardTest, TabKeysVisitEveryEnabledControlInCreationOrderAndComeRound) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList order;
    } kKeys[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, kTabOrder},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, Reversed(kTabOrder)},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, kTabOrder},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
         Reversed(kTabOrder)},
    };
    TMainWindow* window = OpenActiveWindow();
    for (const auto& keys : kKeys) {
        SCOPED_TRACE(keys.name);
        window->setFocus();
        QStringList visited;
        for (qsizetype press = 0; press <= keys.order.size(); ++press) {
            Press(keys.key, keys.modifiers);
            visited << FocusName();
        }
        EXPECT_EQ(visited, keys.order + QStringList{keys.order.constFirst()});
    }
}

// The style marks the control that Tab reached: the same control draws otherwise once it has it.
TEST_F(KeyboardTest, TheControlTabReachedShowsTheStylesFocusFrame) {
    TMainWindow* window = OpenActiveWindow();
    for (const char* name : {"StartButton", "PriorityBar", "ReplaceCheck", "StereoRadio"}) {
        SCOPED_TRACE(name);
        auto* control = Control<QWidget>(name);
        window->setFocus();
        const QImage unfocused = control->grab().toImage();
        TabTo(QString::fromLatin1(name));
        EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange));
        EXPECT_NE(control->grab().toImage(), unfocused);
    }
}

TEST_F(KeyboardTest, PriorityBarMovesByOneWithTheArrowsAndToItsEndsWithThePageKeys) {
    TMainWindow* window = OpenActiveWindow();
    auto* bar = Control<QScrollBar>("PriorityBar");
    const struct {
        const char* name;
        Qt::Key key;
        int after;  // from 2
    } kKeys[] = {
        {"Right", Qt::Key_Right, 3},
        {"Left", Qt::Key_Left, 1},
        {"Page Up", Qt::Key_PageUp, 0},
        {"Page Down", Qt::Key_PageDown, 4},
    };
    TabTo(QStringLiteral("PriorityBar"));
    for (const auto& key : kKeys) {
        SCOPED_TRACE(key.name);
        bar->setValue(2);
        Press(key.key);
        EXPECT_EQ(FocusName(), QStringLiteral("PriorityBar"));
        window->TimerTick();
        EXPECT_EQ(window->PriorityPosition(), key.after);
    }
    // A click beside the handle keeps the bar's own page step.
    bar->setValue(0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - bar->height() - 4, 4));
    EXPECT_EQ(bar->value(), 2);
}

TEST_F(KeyboardTest, SpaceChecksTheRadioButtonTabReachedAndTheOthersFollow) {
    OpenActiveWindow();
    TabTo(QStringLiteral("JointRadio"));
    Press(Qt::Key_Space);
    EXPECT_TRUE(Control<QRadioButton>("JointRadio")->isChecked());
    for (const char* other : {"MonoRadio", "StereoRadio", "MidSideRadio"}) {
        EXPECT_FALSE(Control<QRadioButton>(other)->isChecked()) << other;
    }
    EXPECT_EQ(Control<QCheckBox>("HighQualityCheck")->checkState(), Qt::Checked);
}

TEST_F(KeyboardTest, MenuKeyAndShiftF10OpenTheWindowsMenu) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;  // "" for the window itself
    } kCases[] = {
        {"Menu key at start", Qt::Key_Menu, Qt::NoModifier, ""},
        {"Shift+F10 at start", Qt::Key_F10, Qt::ShiftModifier, ""},
        {"Menu key on a button", Qt::Key_Menu, Qt::NoModifier, "StartButton"},
        {"Shift+F10 on a check box", Qt::Key_F10, Qt::ShiftModifier, "CrcCheck"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TMainWindow* window = OpenActiveWindow();
        if (*c.focus != '\0') {
            Control<QWidget>(c.focus)->setFocus(Qt::TabFocusReason);
        }
        auto* menu = window->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->isVisible());
        Press(c.key, c.modifiers);
        EXPECT_TRUE(menu->isVisible());
        ASSERT_FALSE(menu->actions().isEmpty());
        EXPECT_EQ(menu->actions().constLast()->text(), QStringLiteral("&About"));
        menu->close();
    }
}

TEST_F(KeyboardTest, AtStartTheWindowItselfHoldsTheFocus) {
    TMainWindow* window = OpenActiveWindow();
    EXPECT_EQ(QApplication::focusWidget(), window);
    // With the focus on a control, Space would press the input's "..." and open a file dialog.
    Press(Qt::Key_Space);
    Press(Qt::Key_Return);
    EXPECT_FALSE(window->Engine().State().Converting);
}

TEST_F(KeyboardTest, ReturnAndEnterPressNoButton) {
    OpenActiveWindow();
    for (const char* name :
         {"BrowseInputButton", "MakeBatchButton", "StartButton", "BrowseEncoderButton"}) {
        SCOPED_TRACE(name);
        auto* button = Control<QPushButton>(name);
        const QSignalSpy pressed(button, &QPushButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(pressed.count(), 0);
    }
}

TEST_F(KeyboardTest, ReturnOnStartBeginsNothingWhereSpaceBeginsTheBatch) {
    const std::string song = Home().File("SONG.WAV");
    WriteWav(song);
    TMainWindow* window = OpenActiveWindow();
    Control<QPlainTextEdit>("InputEdit")->setPlainText(QString::fromStdString(song));
    auto* start = Control<QPushButton>("StartButton");
    // As after a click on it: the button keeps the focus.
    start->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(start, Qt::Key_Return);
    QTest::keyClick(start, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(window->Engine().State().Converting);
    EXPECT_TRUE(start->isDefault());

    QTest::keyClick(start, Qt::Key_Space);
    EXPECT_TRUE(window->Engine().State().Converting);
}

TEST_F(KeyboardTest, ArrowKeysMoveNeitherTheRadioCheckNorTheFocus) {
    OpenActiveWindow();
    auto* stereo = Control<QRadioButton>("StereoRadio");
    stereo->setFocus(Qt::TabFocusReason);
    const std::pair<Qt::Key, const char*> arrows[] = {{Qt::Key_Down, "Down"},
                                                      {Qt::Key_Right, "Right"},
                                                      {Qt::Key_Up, "Up"},
                                                      {Qt::Key_Left, "Left"}};
    for (const auto& [key, name] : arrows) {
        SCOPED_TRACE(name);
        QTest::keyClick(stereo, key);
        EXPECT_EQ(QApplication::focusWidget(), stereo);
        EXPECT_TRUE(stereo->isChecked());
        for (const char* other : {"MonoRadio", "JointRadio", "MidSideRadio"}) {
            EXPECT_FALSE(Control<QRadioButton>(other)->isChecked()) << other;
        }
    }
}

}  // namespace
