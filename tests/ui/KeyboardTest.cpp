// The keys of a window without dialog navigation: Return and Enter press no button, the arrow
// keys move no radio check, Space presses the button that has the focus, and at start the window
// itself holds the focus. Real key events through the application.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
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
};

TEST_F(KeyboardTest, AtStartTheWindowItselfHoldsTheFocus) {
    TMainWindow* window = OpenActiveWindow();
    EXPECT_EQ(QApplication::focusWidget(), window);
    // With the focus on a control, Space would press the input's "..." and open a file dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(window->Engine().State().Converting);
}

TEST_F(KeyboardTest, ReturnAndEnterPressNoButton) {
    OpenActiveWindow();
    for (const char* name :
         {"BrowseInputButton", "MakeBatchButton", "StartButton", "BrowseEncoderButton"}) {
        SCOPED_TRACE(name);
        auto* button = Control<QPushButton>(name);
        const QSignalSpy pressed(button, &QPushButton::clicked);
        button->setFocus(Qt::MouseFocusReason);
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
    stereo->setFocus(Qt::MouseFocusReason);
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
