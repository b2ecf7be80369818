#pragma once
// One fixture for widget tests: temporary HOME and XDG folders, the current folder restored
// afterwards, and a watchdog that answers the modal dialogs a test expects, in order; any other
// dialog, and one that its answer left open, fails the test and is closed, so that no test
// hangs on a box. The tick is the test's to drive: windows open with their timer stopped.

#include <gtest/gtest.h>
#include <QFont>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TMainWindow.h"
#include "TempDir.h"

// Failure messages show texts rather than their bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

class UiTestFixture : public testing::Test {
  public:
    // Inspects and closes one dialog; checks inside use gtest's EXPECT_*.
    using DialogAnswer = std::function<void(QWidget* dialog)>;

    UiTestFixture();
    ~UiTestFixture() override;
    void TearDown() override;

    void ExpectDialog(DialogAnswer answer);
    // Checks the box's text, caption "Ondrix", icon and buttons, then presses `answer`.
    static DialogAnswer AnswerBox(const QString& text, QMessageBox::Icon icon,
                                  QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                  QMessageBox::StandardButton answer = QMessageBox::Ok);
    // Checks an open-file dialog's folder and filter, then opens `path`; an empty path cancels.
    static DialogAnswer AnswerFileDialog(const QString& folder, const QString& filter,
                                         const QString& path);
    size_t PendingDialogs() const { return expected_.size(); }
    // "Class title: text" of each dialog that the watchdog had to close itself.
    const std::vector<std::string>& ClosedDialogs() const { return closed_; }

    // A main window on the profile under the temporary XDG_CONFIG_HOME, with no session bus and
    // its timer stopped; Window is TMainWindow or a test's subclass of it. A window opened before
    // is deleted without closing it.
    template <class Window = TMainWindow>
    Window* OpenWindow(QDBusConnection bus = NoBus()) {
        Window* window = OpenTickingWindow<Window>(bus);
        StopTimer(window);
        return window;
    }
    // The same with its own 100 ms timer running, for tests of whole conversions.
    template <class Window = TMainWindow>
    Window* OpenTickingWindow(QDBusConnection bus = NoBus()) {
        delete window_.data();
        auto* window = new Window(QStringLiteral("Ondrix"), ProfilePath(), bus);
        window_ = window;
        return window;
    }
    // Closes the window as the user does and waits until it is gone.
    void CloseWindow();
    // The window's control of class T with the given object name.
    template <class T>
    T* Control(const char* name) const {
        T* control = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    static QDBusConnection NoBus();
    QString ProfilePath() const;
    const TempDir& Home() const { return home_; }
    // Points XDG_CONFIG_HOME elsewhere, for tests of unusual profile places.
    void SetConfigHome(const std::string& path);
    // The desktop's font for the windows opened after this call, until the test ends.
    void SetDesktopFont(const QFont& font);
    // The desktop's palette from this call until the test ends.
    void SetDesktopPalette(const QPalette& palette);

    QPointer<TMainWindow> window_;

  private:
    void SetEnv(const char* name, const std::string& value);
    static void StopTimer(TMainWindow* window);
    void Watch();
    void CloseUnanswered(QWidget* dialog, const char* why);

    TempDir home_;
    QString savedCurrentDir_;
    std::map<std::string, std::optional<std::string>> savedEnv_;
    std::optional<QFont> savedFont_;
    std::optional<QPalette> savedPalette_;
    std::deque<DialogAnswer> expected_;
    std::vector<std::string> closed_;
    QPointer<QWidget> answered_;
    QTimer watchdog_;
};
