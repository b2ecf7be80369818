// Files given to the main window from outside: dropped on it, where one WAV file or one folder
// becomes the input and anything else is refused by the drop cursor, or handed over by a later
// start. Drag events go to the window's platform window, so Qt picks the widget under the cursor
// as it does for a drag from another program.
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <functional>

#include "LocalFileName.h"
#include "Scripts.h"
#include "UiTestFixture.h"

namespace {

constexpr int kWaitMs = 15000;
const QString kUntouched = QStringLiteral("/before/the/drop.wav");

class ExternalInputTest : public UiTestFixture {
  public:
    ExternalInputTest() {
        QDir().mkpath(Path("wavs"));
        Home().Write("wavs/Song.WAV", "");
        Home().Write("wavs/notes.txt", "");
        std::filesystem::create_directory_symlink(Home().File("wavs"), Home().File("link"));
    }
    QString Path(const char* name) const { return QString::fromStdString(Home().File(name)); }
    QString Input() { return Control<QPlainTextEdit>("InputEdit")->toPlainText(); }

    // A window whose batch has started an encoder that runs until EndEncoder.
    TMainWindow* OpenWindowWithEncoderRunning() {
        const std::string encoder = WriteScript(
            Home().File("encoder"), "while [ ! -e '" + Release() + "' ]; do sleep 0.05; done");
        TMainWindow* window = OpenShownWindow();
        Control<QLineEdit>("EncoderEdit")->setText(QString::fromStdString(encoder));
        Control<QPlainTextEdit>("InputEdit")->setPlainText(Path("wavs/Song.WAV"));
        Control<QPushButton>("StartButton")->click();
        while (window->Engine().State().LastName.empty()) {
            window->TimerTick();
        }
        return window;
    }
    void EndEncoder() {
        Home().Write("release", "");
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                window_->TimerTick();
                return !window_->Engine().State().Converting;
            },
            kWaitMs));
    }
    std::string Release() const { return Home().File("release"); }

    TMainWindow* OpenShownWindow() {
        TMainWindow* window = OpenWindow();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        Control<QPlainTextEdit>("InputEdit")->setPlainText(kUntouched);
        return window;
    }

    struct Outcome {
        bool entered = false;
        bool moved = false;
        bool dropped = false;
    };
    // A whole drag over the centre of `over`, ending in a drop, and the window's handling of it.
    // The enter and the drop start in the state opposite to the one expected, so that an event
    // nobody answers shows; Qt passes a move on only after an accepted enter, and the platform's
    // moves start refused.
    Outcome Drag(const QList<QUrl>& urls, const char* over, bool expected,
                 const QString& text = {}) {
        QMimeData data;
        data.setUrls(urls);
        if (!text.isEmpty()) {
            data.setText(text);
        }
        QWidget* target = Control<QWidget>(over);
        const QPoint at = target->mapTo(window_.data(), target->rect().center());
        QWindow* platformWindow = window_->windowHandle();
        const Qt::DropActions actions = Qt::CopyAction | Qt::LinkAction;
        Outcome outcome;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(!expected);
        QCoreApplication::sendEvent(platformWindow, &enter);
        outcome.entered = enter.isAccepted();
        QDragMoveEvent move(at + QPoint(1, 0), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(platformWindow, &move);
        outcome.moved = move.isAccepted();
        QDropEvent drop(at + QPoint(1, 0), actions, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(!expected);
        QCoreApplication::sendEvent(platformWindow, &drop);
        outcome.dropped = drop.isAccepted();
        // The window takes the drop once the drop event has returned.
        QCoreApplication::sendPostedEvents(window_.data(), QEvent::MetaCall);
        return outcome;
    }
};

QUrl File(const QString& path) {
    return QUrl::fromLocalFile(path);
}

TEST_F(ExternalInputTest, OneWavFileOrOneFolderBecomesTheInput) {
    const QString song = Path("wavs/Song.WAV");
    const QString batch = Path("wavs") + QStringLiteral("/*.WAV");
    const struct {
        const char* name;
        QList<QUrl> urls;
        QString text;
        QString input;  // empty: refused, the input stays as it was
    } cases[] = {
        {"one WAV file", {File(song)}, {}, song},
        {"a WAV file through a link to its folder: kept as dropped",
         {File(Path("link/Song.WAV"))},
         {},
         Path("link/Song.WAV")},
        {"one folder: its WAV files", {File(Path("wavs"))}, {}, batch},
        {"a folder through a link, with a slash at the end",
         {File(Path("link") + u'/')},
         {},
         Path("link/*.WAV")},
        {"the root folder", {File(QStringLiteral("/"))}, {}, QStringLiteral("/*.WAV")},
        {"a file that is no WAV", {File(Path("wavs/notes.txt"))}, {}, {}},
        {"a WAV file that does not exist", {File(Path("wavs/Gone.wav"))}, {}, {}},
        {"two WAV files", {File(song), File(song)}, {}, {}},
        {"a WAV file and a folder", {File(song), File(Path("wavs"))}, {}, {}},
        {"a web address", {QUrl(QStringLiteral("https://example.org/Song.WAV"))}, {}, {}},
        // The host takes the path's first folder: read as a local path, it would name the song.
        {"a file of another host", {QUrl(QStringLiteral("file:/") + song)}, {}, {}},
        {"a text naming a WAV file", {}, song, {}},
    };
    OpenShownWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Control<QPlainTextEdit>("InputEdit")->setPlainText(kUntouched);
        const bool taken = !c.input.isEmpty();
        const Outcome outcome = Drag(c.urls, "InputEdit", taken, c.text);
        EXPECT_EQ(outcome.entered, taken);
        EXPECT_EQ(outcome.moved, taken);
        EXPECT_EQ(outcome.dropped, taken);
        EXPECT_EQ(Input(), taken ? c.input : kUntouched);
    }
}

TEST_F(ExternalInputTest, AFileDroppedAnywhereOnTheWindowIsForTheInput) {
    const QString song = Path("wavs/Song.WAV");
    OpenShownWindow();
    // Enabled fields, which would otherwise take the path as their text, a button, a check box.
    for (const char* over : {"BitrateEdit", "QualityEdit", "StartButton", "VbrCheck"}) {
        SCOPED_TRACE(over);
        Control<QPlainTextEdit>("InputEdit")->setPlainText(kUntouched);
        const QString before = Control<QLineEdit>("BitrateEdit")->text();
        const Outcome outcome = Drag({File(song)}, over, true, song);
        EXPECT_TRUE(outcome.entered && outcome.moved && outcome.dropped);
        EXPECT_EQ(Input(), song);
        EXPECT_EQ(Control<QLineEdit>("BitrateEdit")->text(), before);
    }
}

// However a file arrives, it is shown from its start, wherever a longer text had scrolled to.
TEST_F(ExternalInputTest, ANewInputAfterALongOneShowsFromItsStart) {
    const QString song = Path("wavs/Song.WAV");
    const struct {
        const char* name;
        std::function<void(ExternalInputTest&)> give;
    } kRoutes[] = {
        {"chosen with the input's \"...\"",
         [&](ExternalInputTest& t) {
             t.ExpectDialog(
                 AnswerFileDialog(QDir::currentPath(), QStringLiteral("PCM files (*.wav)"), song));
             t.Control<QPushButton>("BrowseInputButton")->click();
         }},
        {"dropped", [&](ExternalInputTest& t) { t.Drag({File(song)}, "StartButton", true, song); }},
        {"handed over", [&](ExternalInputTest& t) { t.window_->OpenInput(song); }},
    };
    for (const auto& route : kRoutes) {
        SCOPED_TRACE(route.name);
        TMainWindow* window = OpenShownWindow();
        auto* input = Control<QPlainTextEdit>("InputEdit");
        input->setPlainText(QStringLiteral("/") + QString(200, QLatin1Char('x')));
        for (int tick = 0; tick < 10; ++tick) {
            window->TimerTick();
        }
        ASSERT_GT(input->horizontalScrollBar()->value(), 0);
        route.give(*this);
        EXPECT_EQ(Input(), song);
        EXPECT_EQ(input->horizontalScrollBar()->value(), 0);
    }
}

TEST_F(ExternalInputTest, AHandedOverFileIsTakenAsIfChosen) {
    TMainWindow* window = OpenShownWindow();
    // Its long name, as the input's dialog gives it.
    window->OpenInput(Path("wavs/./Song.WAV"));
    EXPECT_EQ(Input(), Path("wavs/Song.WAV"));
    // A name that is no UTF-8 keeps its bytes on to what "start" hands the engine.
    const std::string latin1 = Home().Write("wavs/caf\xe9.wav", "");
    window->OpenInput(FromLocalFileName(latin1));
    EXPECT_EQ(ToLocalFileName(Input()), latin1);
    // Gone since it was handed over, or a folder: not a file the input's dialog would offer.
    for (const char* name : {"wavs/Gone.WAV", "wavs"}) {
        SCOPED_TRACE(name);
        Control<QPlainTextEdit>("InputEdit")->setPlainText(kUntouched);
        window->OpenInput(Path(name));
        EXPECT_EQ(Input(), kUntouched);
    }
}

TEST_F(ExternalInputTest, WhileTheEncoderRunsADropOrAHandedOverFileOnlySaysSo) {
    TMainWindow* window = OpenWindowWithEncoderRunning();
    const QString before = Input();
    ExpectDialog(AnswerBox(QStringLiteral("LAME already running"), QMessageBox::Warning));
    // The cursor still takes the drop, so that the window can say why it does nothing with it.
    const Outcome outcome = Drag({File(Path("wavs"))}, "InputEdit", true);
    EXPECT_TRUE(outcome.entered && outcome.moved && outcome.dropped);
    EXPECT_EQ(PendingDialogs(), 0u);
    EXPECT_EQ(Input(), before);
    ExpectDialog(AnswerBox(QStringLiteral("LAME already running"), QMessageBox::Warning));
    window->OpenInput(QString::fromStdString(Home().Write("wavs/Other.wav", "")));
    EXPECT_EQ(PendingDialogs(), 0u);
    EXPECT_EQ(Input(), before);

    EndEncoder();
}

TEST_F(ExternalInputTest, HandOversWhileTheRefusalIsOpenShowNoFurtherBox) {
    TMainWindow* window = OpenWindowWithEncoderRunning();
    const QString before = Input();
    const QString other = QString::fromStdString(Home().Write("wavs/Other.wav", ""));
    // Thirty hand-overs, queued as the guard queues them: the first one's box is open while
    // the other twenty-nine arrive, and that box alone answers them.
    for (int handOver = 0; handOver < 30; ++handOver) {
        QMetaObject::invokeMethod(
            window, [window, other] { window->OpenInput(other); }, Qt::QueuedConnection);
    }
    ExpectDialog(AnswerBox(QStringLiteral("LAME already running"), QMessageBox::Warning));
    QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
    EXPECT_EQ(PendingDialogs(), 0u);
    EXPECT_EQ(ClosedDialogs(), std::vector<std::string>());
    // Once it is closed, the next hand-over has its own box again.
    ExpectDialog(AnswerBox(QStringLiteral("LAME already running"), QMessageBox::Warning));
    window->OpenInput(other);
    EXPECT_EQ(PendingDialogs(), 0u);
    EXPECT_EQ(Input(), before);
    EndEncoder();
}

}  // namespace
