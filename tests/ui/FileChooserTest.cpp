// The window's open-file dialog on a real X server with a window manager, answered as a user
// answers it: a path typed into its file name, taken with Return from the list of completions
// that typing opened.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "UiTestFixture.h"

namespace {

constexpr int kXTimeoutMs = 10000;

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

using FileChooserTest = UiTestFixture;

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
            ClickOnTheServer(window, replace->mapTo(window, replace->rect().center()));
        });
        QTest::keyClick(list, Qt::Key_Return);
    });
    Control<QPushButton>("BrowseInputButton")->click();

    ASSERT_TRUE(listWasOpen);
    EXPECT_EQ(Control<QPlainTextEdit>("InputEdit")->toPlainText(), song);
    EXPECT_TRUE(QTest::qWaitFor([replace] { return replace->isChecked(); }, kXTimeoutMs))
        << "the click as the dialog went was lost";
}

}  // namespace
