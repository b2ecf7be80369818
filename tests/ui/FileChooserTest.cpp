// The window's open-file dialog on a real X server with a window manager, answered as a user
// answers it: a name or a whole path typed into its file name and taken with Return.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "UiTestFixture.h"

namespace {

constexpr int kXTimeoutMs = 10000;
constexpr int kBoxWatchMs = 20;

// Runs `action` once, as the watched dialog hides.
class OnHide : public QObject {
  public:
    OnHide(QWidget* dialog, std::function<void()> action)
        : QObject(dialog), action_(std::move(action)) {
        dialog->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && action_) {
            std::exchange(action_, nullptr)();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> action_;
};

// A real click of the pointer at `place` of `window`, made by the X server once it has carried
// out everything the program asked of it so far.
void ClickOnTheServer(QWidget* window, QPoint place) {
    QGuiApplicationPrivate::platformIntegration()->sync();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {"mousemove", "--window", QString::number(window->winId()),
                   QString::number(place.x()), QString::number(place.y()), "click", "1"});
    EXPECT_TRUE(xdotool.waitForFinished(kXTimeoutMs) && xdotool.exitCode() == 0)
        << xdotool.readAllStandardError().toStdString();
}

// Runs xdotool with `arguments` against the X server, which then acts as a user at its keyboard;
// the program meanwhile goes on with its own events.
void XdotoolOnTheServer(const QStringList& arguments) {
    QGuiApplicationPrivate::platformIntegration()->sync();
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    EXPECT_TRUE(QTest::qWaitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; },
                                kXTimeoutMs))
        << "xdotool did not finish";
    EXPECT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

// The window that has the X server's keyboard focus, which can follow the window manager's
// choice of the active window a moment later.
QString KeyboardFocusOnTheServer() {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {"getwindowfocus"});
    if (!QTest::qWaitFor([&xdotool] { return xdotool.state() == QProcess::NotRunning; },
                         kXTimeoutMs)) {
        return {};
    }
    return QString::fromLatin1(xdotool.readAllStandardOutput().trimmed());
}

// Types `keys` fast into `window` once it has the keyboard, then Return.
void TypeOnTheServer(QWidget* window, const QString& keys) {
    const QString id = QString::number(window->winId());
    ASSERT_TRUE(QTest::qWaitFor([&id] { return KeyboardFocusOnTheServer() == id; }, kXTimeoutMs))
        << "the keyboard did not reach the window";
    XdotoolOnTheServer({"type", "--delay", "5", keys});
    XdotoolOnTheServer({"key", "Return"});
}

// A fresh folder for each round, whose song lies among many other files so that the dialog is
// still reading it while the path is typed.
QString FreshSong(const TempDir& root, int round) {
    constexpr int kOtherFiles = 1000;
    const QString folder =
        QString::fromStdString(root.Path()) + QStringLiteral("/r%1/single").arg(round);
    EXPECT_TRUE(QDir().mkpath(folder));
    for (int i = 0; i < kOtherFiles; ++i) {
        QFile(folder + QStringLiteral("/other%1.wav").arg(i)).open(QIODevice::WriteOnly);
    }
    QFile song(folder + QStringLiteral("/SONG.WAV"));
    EXPECT_TRUE(song.open(QIODevice::WriteOnly) && song.write("RIFF") == 4);
    return song.fileName();
}

using FileChooserTest = UiTestFixture;

// A whole path typed fast into fresh folders and taken with Return opens that file, each time.
// The dialog reads folders beside the typing and on a busy machine lost such a path now and
// then to a folder it passes, so one run types many.
TEST_F(FileChooserTest, AFullPathTypedFastIsTaken) {
    constexpr int kRounds = 60;
    const TempDir root;
    QDir::setCurrent(QString::fromStdString(root.Path()));
    TMainWindow* window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* input = Control<QPlainTextEdit>("InputEdit");

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const QString song = FreshSong(root, round);
        QString answer;
        ExpectDialog([&](QWidget* dialog) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            // A box over the dialog (a name it cannot find) fails the round instead of waiting
            // for an answer that the fixture cannot give from inside this one.
            QTimer boxes;
            QObject::connect(&boxes, &QTimer::timeout, [&answer] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    answer = QStringLiteral("box: ") + box->text();
                    box->reject();
                }
            });
            boxes.start(kBoxWatchMs);
            TypeOnTheServer(dialog, song);
            if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, kXTimeoutMs)) {
                auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                answer = QStringLiteral("dialog stayed open in %1 with the name \"%2\"")
                             .arg(fileDialog->directory().absolutePath(), name->text());
                fileDialog->reject();
            }
        });
        Control<QPushButton>("BrowseInputButton")->click();
        ASSERT_EQ(PendingDialogs(), 0U);
        EXPECT_EQ(answer, QString());
        ASSERT_EQ(input->toPlainText(), song);
    }
}

// The window is usable the moment the dialog goes: a click then is one the user makes on a
// window that the window manager has just made active again.
TEST_F(FileChooserTest, AClickAsTheDialogGoesReachesTheWindow) {
    const TempDir folder;
    const QString song = QString::fromStdString(folder.Write("SONG.WAV", "RIFF"));
    // The dialog opens in the folder the program stands in, where the user types the name.
    QDir::setCurrent(QString::fromStdString(folder.Path()));
    TMainWindow* window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* replace = Control<QCheckBox>("ReplaceCheck");
    ASSERT_FALSE(replace->isChecked());

    bool listWasOpen = false;
    // What stood in the click's way as it was made, told if it is lost.
    QString atClick;
    ExpectDialog([&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // The list opens for what is typed once the folder has been read, which happens beside
        // the dialog; so the rest of the name waits for that.
        QTest::keyClicks(name, QStringLiteral("S"));
        QCompleter* completer = name->completer();
        ASSERT_TRUE(
            QTest::qWaitFor([completer] { return completer->completionCount() > 0; }, kXTimeoutMs));
        QTest::keyClicks(name, QStringLiteral("ONG.WAV"));
        QAbstractItemView* list = completer->popup();
        ASSERT_TRUE(list->isVisible());
        listWasOpen = true;
        new OnHide(dialog, [&] {
            atClick = QStringLiteral("popup %1, modal %2, active %3")
                          .arg(QApplication::activePopupWidget() != nullptr)
                          .arg(QApplication::activeModalWidget() != nullptr)
                          .arg(QApplication::activeWindow() == window);
            ClickOnTheServer(window, replace->mapTo(window, replace->rect().center()));
        });
        QTest::keyClick(list, Qt::Key_Return);
    });
    Control<QPushButton>("BrowseInputButton")->click();

    ASSERT_TRUE(listWasOpen);
    EXPECT_EQ(Control<QPlainTextEdit>("InputEdit")->toPlainText(), song);
    EXPECT_TRUE(QTest::qWaitFor([replace] { return replace->isChecked(); }, kXTimeoutMs))
        << "the click as the dialog went was lost; at the click: " << atClick.toStdString()
        << "; now: popup " << (QApplication::activePopupWidget() != nullptr);
}

}  // namespace
