// The whole application, its own message loop included: how it ends decides whether the encoder
// location is saved. A plain quit closes the window as the user would; the end of the desktop
// session, which the session manager announces with a request to save and then a quit, does not
// save. Each case is a test of its own, so each runs in a process with an application of its own.
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "DesktopEnvironment.h"
#include "TFrontApp.h"
#include "TMainWindow.h"
#include "TempDir.h"

namespace {

constexpr int kGuardMs = 30'000;

// The session manager's messages as the platform's session support turns them into Qt's calls.
void RequestSave() {
    QGuiApplicationPrivate::instance()->commitData();
    QGuiApplicationPrivate::instance()->saveState();
}
void RequestStateOnly() {
    QGuiApplicationPrivate::instance()->saveState();
}
void SessionManagerQuit() {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}

TMainWindow* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<TMainWindow*>(widget)) {
            return window;
        }
    }
    return nullptr;
}

struct EndCase {
    const char* name;
    std::function<void()> end;
    bool saved;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class FrontAppTest : public testing::TestWithParam<EndCase> {
  protected:
    FrontAppTest() {
        for (const char* folder : {"home", "config/ondrix", "runtime"}) {
            std::filesystem::create_directories(home_.File(folder));
        }
        chmod(home_.File("runtime").c_str(), 0700);
        setenv("HOME", home_.File("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", home_.File("config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home_.File("runtime").c_str(), 1);
        // No bus at all: the window's services fail at once instead of launching one.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ondrix-test-no-bus", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::ofstream(home_.File("config/ondrix/ondrix.ini")) << "[Ondrix]\nPath=/opt/lame\n";
    }

    std::string Profile() const { return ReadFile(home_.File("config/ondrix/ondrix.ini")); }

    TempDir home_;
};

TEST_P(FrontAppTest, SavesUnlessTheSessionEnds) {
    int argc = 1;
    char name[] = "ondrix";
    char* argv[] = {name, nullptr};
    TFrontApp app(argc, argv);
    bool changed = false;
    QTimer::singleShot(0, [&] {
        TMainWindow* window = MainWindow();
        ASSERT_NE(window, nullptr);
        window->findChild<QLineEdit*>(QStringLiteral("EncoderEdit"))
            ->setText(QStringLiteral("/usr/bin/lame"));
        changed = true;
        GetParam().end();
    });
    QTimer::singleShot(kGuardMs, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(app.Run(), 0) << "the program did not end";
    EXPECT_TRUE(changed);
    EXPECT_EQ(MainWindow(), nullptr) << "the window outlived the loop";
    EXPECT_EQ(Profile(),
              GetParam().saved ? "[Ondrix]\nPath=/usr/bin/lame\n" : "[Ondrix]\nPath=/opt/lame\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FrontAppTest,
    testing::Values(
        EndCase{"PlainQuit", [] { QCoreApplication::quit(); }, true},
        // A checkpoint, or a logout that is then cancelled: the user closes the window later.
        EndCase{"SaveRequestThenClose", [] { RequestSave(), MainWindow()->close(); }, true},
        EndCase{"StateRequestThenClose", [] { RequestStateOnly(), MainWindow()->close(); }, true},
        EndCase{"Logout", [] { RequestSave(), SessionManagerQuit(); }, false},
        EndCase{"LogoutSavingStateOnly", [] { RequestStateOnly(), SessionManagerQuit(); }, false}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace

int main(int argc, char** argv) {
    ClearDesktopEnvironment();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
