/*
 * Gives a UI test its own home, configuration and runtime folders and answers the modal dialogs
 * that the program opens. The constructor redirects the environment and starts a timer that keeps
 * running inside a dialog's own event loop. A test queues its answers with ExpectDialog before the
 * action that opens the dialogs; Watch hands them out in order and fails the test for a dialog
 * without one. TearDown reports answers left over, and the destructor removes the window and puts
 * back the folder, font, palette and environment it found.
 */
#include "UiTestFixture.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <cstdlib>

#include "DesktopIdentity.h"
#include "ProfileFile.h"

namespace {

constexpr int kWatchIntervalMs = 5;
constexpr int kCloseTimeoutMs = 5000;

// Keeps an unset variable apart from an empty one, so that the destructor can unset it again. The
// value is copied because a later setenv may invalidate getenv's pointer.
std::optional<std::string> GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

UiTestFixture::UiTestFixture() : savedCurrentDir_(QDir::currentPath()) {
    // As the program starts: the icon, among others, is the application's.
    SetDesktopIdentity();
    for (const char* folder : {"home", "config", "runtime"}) {
        QDir().mkpath(QString::fromStdString(home_.File(folder)));
    }
    // The runtime folder must be private, as the platform's own is.
    chmod(home_.File("runtime").c_str(), 0700);
    SetEnv("HOME", home_.File("home"));
    SetEnv("XDG_CONFIG_HOME", home_.File("config"));
    SetEnv("XDG_RUNTIME_DIR", home_.File("runtime"));
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { Watch(); });
    watchdog_.start(kWatchIntervalMs);
}

UiTestFixture::~UiTestFixture() {
    // The window goes first, while the test's environment is still in place; the pointer is null
    // if the window has already been destroyed.
    delete window_.data();
    QDir::setCurrent(savedCurrentDir_);
    // Font and palette hold a value only if the test changed them.
    if (savedFont_) {
        QApplication::setFont(*savedFont_);
    }
    if (savedPalette_) {
        QApplication::setPalette(*savedPalette_);
    }
    for (const auto& [name, value] : savedEnv_) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
}

// A fixture that overrides this must call it, or dialogs that never opened go unnoticed.
void UiTestFixture::TearDown() {
    EXPECT_TRUE(expected_.empty()) << expected_.size() << " expected dialog(s) never opened";
}

void UiTestFixture::SetEnv(const char* name, const std::string& value) {
    // Only the first value is kept: when SetConfigHome changes XDG_CONFIG_HOME after the
    // constructor did, the saved value is still the one from before the test.
    savedEnv_.try_emplace(name, GetEnv(name));
    setenv(name, value.c_str(), 1);
}

void UiTestFixture::SetConfigHome(const std::string& path) {
    SetEnv("XDG_CONFIG_HOME", path);
}

void UiTestFixture::SetDesktopFont(const QFont& font) {
    // A second change must not overwrite the saved font with the test's own.
    if (!savedFont_) {
        savedFont_ = QApplication::font();
    }
    QApplication::setFont(font);
}

void UiTestFixture::SetDesktopPalette(const QPalette& palette) {
    if (!savedPalette_) {
        savedPalette_ = QApplication::palette();
    }
    QApplication::setPalette(palette);
}

QString UiTestFixture::ProfilePath() const {
    return ProfileFile::DefaultPath();
}

QDBusConnection UiTestFixture::NoBus() {
    // A connection name that was never connected: every call on it fails at once.
    return QDBusConnection(QStringLiteral("ondrix-test-no-bus"));
}

// Checks that the window's timer runs at the program's interval, then stops it, so that further
// ticks come from the test's calls of TimerTick.
void UiTestFixture::StopTimer(TMainWindow* window) {
    auto* timer = window->findChild<QTimer*>(QStringLiteral("TickTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), TMainWindow::kTickMs);
    timer->stop();
}

void UiTestFixture::CloseWindow() {
    ASSERT_FALSE(window_.isNull());
    window_->close();
    // The window may be destroyed only after close() returns, so the event loop runs until the
    // pointer turns null. Dialogs opened meanwhile are answered by Watch.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_.isNull(); }, kCloseTimeoutMs));
}

void UiTestFixture::ExpectDialog(DialogAnswer answer) {
    expected_.push_back(std::move(answer));
}

void UiTestFixture::Watch() {
    QWidget* dialog = QApplication::activeModalWidget();
    // The timer fires again while an answered dialog is still up; it must not use up the next
    // answer.
    if (dialog == nullptr || !dialog->isVisible() || dialog == answered_) {
        return;
    }
    answered_ = dialog;
    if (expected_.empty()) {
        CloseUnanswered(dialog, "unexpected modal dialog");
        return;
    }
    // The answer leaves the queue before it runs, so if it opens a further dialog, the nested
    // Watch finds the next answer in front.
    const DialogAnswer answer = std::move(expected_.front());
    expected_.pop_front();
    // The answer may close and delete the dialog, which the guarded pointer shows by turning null.
    const QPointer<QWidget> answered = dialog;
    answer(dialog);
    // An answer meant for another dialog may stop at a failed check with the dialog still open.
    if (!answered.isNull() && answered->isVisible()) {
        CloseUnanswered(answered, "modal dialog left open by its answer");
    }
}

void UiTestFixture::CloseUnanswered(QWidget* dialog, const char* why) {
    // Gathered before closing, as the dialog may not outlive that. A message box reads like
    // "QMessageBox Ondrix: its text"; a dialog without a text property leaves the end empty.
    const std::string description = std::string(dialog->metaObject()->className()) + " " +
                                    dialog->windowTitle().toStdString() + ": " +
                                    dialog->property("text").toString().toStdString();
    closed_.push_back(description);
    ADD_FAILURE() << why << ": " << description;
    // Closing the dialog lets the blocked caller go on, so the test fails with a message instead
    // of hanging.
    if (auto* asDialog = qobject_cast<QDialog*>(dialog)) {
        asDialog->reject();
    } else {
        dialog->close();
    }
}

UiTestFixture::DialogAnswer UiTestFixture::AnswerBox(const QString& text, QMessageBox::Icon icon,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton answer) {
    // The arguments are copied, since the answer runs after this function has returned. A failed
    // ASSERT leaves just the answer, and Watch then closes the dialog.
    return [=](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr) << "expected the box " << text.toStdString();
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Ondrix"));
        EXPECT_EQ(box->icon(), icon) << text.toStdString();
        EXPECT_EQ(box->standardButtons(), buttons) << text.toStdString();
        // A box without that button is left open here and closed by Watch as a failure.
        if (QAbstractButton* button = box->button(answer)) {
            button->click();
        }
    };
}

UiTestFixture::DialogAnswer UiTestFixture::AnswerFileDialog(const QString& folder,
                                                            const QString& filter,
                                                            const QString& path) {
    return [=](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr) << "expected a file dialog";
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder).absolutePath());
        EXPECT_EQ(dialog->nameFilters(), QStringList{filter});
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        // An empty path stands for cancelling the dialog.
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // QDialog makes accept() public; the file dialog's own override still runs.
        static_cast<QDialog*>(dialog)->accept();
    };
}
