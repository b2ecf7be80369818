// What a screen reader hears of the main window, read back through Qt's accessibility layer.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QDialog>
#include <QProgressBar>
#include <QWidget>

#include "EncoderWindow.h"
#include "ProcessLauncher.h"
#include "TAboutDialog.h"
#include "UiTestFixture.h"

namespace {

using AccessibilityTest = UiTestFixture;

QString AccessibleName(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("<none>");
}

// A field is named by the text beside it, a "..." by what it does, any other control by its text.
TEST_F(AccessibilityTest, EveryFieldIsNamedByTheTextBesideIt) {
    OpenWindow();
    const struct {
        const char* control;
        QString name;
    } kExpected[] = {
        {"InputEdit", "input"},
        {"EncoderEdit", "lame location:"},
        {"PriorityBar", "lame priority (0=idle, 4=highest):"},
        {"BitrateEdit", "bitrate [kbps] (vbr min. bitrate):"},
        {"QualityEdit", "quality (0=highest, 9=lowest):"},
        {"ResampleEdit", "resample [kHz]: "},
        {"BrowseInputButton", "choose input file"},
        {"BrowseEncoderButton", "choose lame location"},
        {"StartButton", "start"},
        {"MakeBatchButton", "make batch"},
        {"ReplaceCheck", "replace original"},
        {"StereoRadio", "stereo"},
        {"PsychoCheck", "disable psycho-accoustics"},
        {"ErrorStatic", "bitrates(kbs): 8 16 24 32 40 48 56 64 80 96 112 128 144 160"},
    };
    for (const auto& expected : kExpected) {
        SCOPED_TRACE(expected.control);
        EXPECT_EQ(AccessibleName(Control<QWidget>(expected.control)), expected.name);
    }
}

// Qt's bridge hands these roles on to the desktop's screen readers: Window as "frame", Dialog
// as "dialog"; a plain widget's Client would be "filler".
TEST_F(AccessibilityTest, TheWindowsAreFramesNamedByTheirTitlesAndTheDialogsStayDialogs) {
    TMainWindow* main = OpenWindow();
    ProcessLauncher launcher;
    EncoderWindow lame(launcher, kNoRun);
    TAboutDialog about(main);
    const struct {
        const char* label;
        QWidget* window;
        QAccessible::Role role;
        QString name;
    } kWindows[] = {
        {"main window", main, QAccessible::Window, "Ondrix"},
        {"LAME window", &lame, QAccessible::Window, "LAME"},
        {"about box", &about, QAccessible::Dialog, "about this program..."},
    };
    for (const auto& window : kWindows) {
        SCOPED_TRACE(window.label);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.window);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), window.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), window.name);
    }
    EXPECT_EQ(AccessibleName(lame.findChild<QProgressBar*>()), "encoding progress");
}

// The fields only a "..." fills are read-only to a screen reader, not unavailable; the resample
// rate, which cannot be switched on, is unavailable.
TEST_F(AccessibilityTest, TheFieldsTheDotsFillAreReadOnlyAndTheResampleRateIsUnavailable) {
    OpenWindow();
    const struct {
        const char* control;
        bool readOnly;
        bool disabled;
    } kFields[] = {
        {"InputEdit", true, false},
        {"EncoderEdit", true, false},
        {"BitrateEdit", false, false},
        {"ResampleEdit", false, true},
    };
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.control);
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(Control<QWidget>(field.control));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(bool(accessible->state().readOnly), field.readOnly);
        EXPECT_EQ(bool(accessible->state().disabled), field.disabled);
    }
}

// Each file dialog says what it chooses: a desktop's own dialog shows nothing else of it.
TEST_F(AccessibilityTest, TheFileDialogsSayWhatTheyChoose) {
    TMainWindow* window = OpenWindow();
    const struct {
        const char* label;
        void (TMainWindow::*browse)();
        QString title;
    } kDialogs[] = {
        {"input", &TMainWindow::BrowseInput, "choose input file"},
        {"encoder", &TMainWindow::BrowseEncoder, "choose lame location"},
    };
    for (const auto& dialog : kDialogs) {
        SCOPED_TRACE(dialog.label);
        ExpectDialog([&](QWidget* opened) {
            EXPECT_EQ(opened->windowTitle(), dialog.title);
            static_cast<QDialog*>(opened)->reject();
        });
        (window->*dialog.browse)();
        EXPECT_EQ(PendingDialogs(), 0u);
    }
}

}  // namespace
