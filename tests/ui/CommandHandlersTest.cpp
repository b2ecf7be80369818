// The four button commands: their checks and prompts in order, and the file dialogs they open.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "UiTestFixture.h"

namespace {

// The start button shows this text in a Critical box and the batch button in a Warning box, so the
// icon is given case by case and not kept with the text.
const QString kNoEncoder = QStringLiteral("first you have to specify a path to LAME.EXE");
const QString kNoInput = QStringLiteral(
    "sorry, but you have to specify a valid input pcm file before starting any conversion");
const QString kNoBitrate = QStringLiteral("You disabled VBR. So enter a valid bitrate.");
const QString kEncoderFilter = QStringLiteral("Lame executable (lame)");
const QString kInputFilter = QStringLiteral("PCM files (*.wav)");
const auto kOkCancel = QMessageBox::Ok | QMessageBox::Cancel;
constexpr int kListTimeoutMs = 10000;

// The helpers are public because the case tables call them through a CommandHandlersTest
// reference. A test body is a class derived from this one, and C++ would refuse it protected
// members reached through a reference to the base.
class CommandHandlersTest : public UiTestFixture {
  public:
    // The files are empty: the cases need them only to exist under the right names. The current
    // folder is set last, once it has been made, since the cases expect a window's first dialog to
    // open in "start".
    CommandHandlersTest() {
        QDir().mkpath(Folder("start"));
        QDir().mkpath(Folder("bin"));
        QDir().mkpath(Folder("wavs"));
        Home().Write("bin/lame", "");
        Home().Write("wavs/Song.WAV", "");
        QDir::setCurrent(Folder("start"));
    }
    QString Folder(const char* name) const { return QString::fromStdString(Home().File(name)); }
    QString Path(const char* name) const { return Folder(name); }

    void SetInput(const QString& text) { Control<QPlainTextEdit>("InputEdit")->setPlainText(text); }
    QString Input() { return Control<QPlainTextEdit>("InputEdit")->toPlainText(); }
    void SetEncoder(const QString& text) { Control<QLineEdit>("EncoderEdit")->setText(text); }
    QString Encoder() { return Control<QLineEdit>("EncoderEdit")->text(); }
    // click() runs the connected handler before it returns, so the answers to its dialogs have to
    // be queued before the press, and the results can be read right after it.
    void Press(const char* button) { Control<QPushButton>(button)->click(); }
};

struct HandlerCase {
    std::string name;
    // Runs after the common set-up, so it can undo a default, such as clearing the input.
    std::function<void(CommandHandlersTest&)> setUp;
    // The answers in the order in which the dialogs must open. It is a function because the
    // expected paths lie in the test's own folder, which the row reaches through its argument.
    std::function<std::vector<UiTestFixture::DialogAnswer>(CommandHandlersTest&)> dialogs;
    bool converting;
};

// Each row starts from a fresh window with an input, the default encoder and VBR on.
TEST_F(CommandHandlersTest, StartChecksInOrderAndPrompts) {
    const std::vector<HandlerCase> cases = {
        {"an empty encoder location, answered with Cancel", [](auto& t) { t.SetEncoder(""); },
         [](auto&) {
             return std::vector{
                 AnswerBox(kNoEncoder, QMessageBox::Critical, kOkCancel, QMessageBox::Cancel)};
         },
         false},
        {"an empty encoder location, OK, then a cancelled dialog",
         [](auto& t) { t.SetEncoder(""); },
         [](auto& t) {
             // OK leads to the encoder dialog. Cancelling that leaves the location empty, and the
             // press ends there without a second box.
             return std::vector{
                 AnswerBox(kNoEncoder, QMessageBox::Critical, kOkCancel, QMessageBox::Ok),
                 AnswerFileDialog(t.Folder("start"), kEncoderFilter, QString())};
         },
         false},
        {"an empty encoder location, OK, then an encoder", [](auto& t) { t.SetEncoder(""); },
         [](auto& t) {
             // The chosen path fills the empty location and the same press goes on through the
             // later checks, so no second press is needed.
             return std::vector{
                 AnswerBox(kNoEncoder, QMessageBox::Critical, kOkCancel, QMessageBox::Ok),
                 AnswerFileDialog(t.Folder("start"), kEncoderFilter, t.Path("bin/lame"))};
         },
         true},
        {"the bitrate is examined before the input",
         [](auto& t) {
             // Two things are wrong at once here: no input, and VBR off with no bitrate. Only the
             // bitrate box is expected; had the input been looked at first, its file dialog would
             // have opened instead.
             t.SetInput("");
             // The lambda's parameter is auto, so without the word template the compiler would
             // read the < after Control as less-than.
             t.template Control<QCheckBox>("VbrCheck")->setCheckState(Qt::Unchecked);
         },
         [](auto&) { return std::vector{AnswerBox(kNoBitrate, QMessageBox::Warning)}; }, false},
        {"no input, and the input dialog cancelled", [](auto& t) { t.SetInput(""); },
         [](auto& t) {
             // For the input the dialog comes first and the box only after a cancel, the reverse
             // of the encoder's order.
             return std::vector{AnswerFileDialog(t.Folder("start"), kInputFilter, QString()),
                                AnswerBox(kNoInput, QMessageBox::Warning)};
         },
         false},
        {"no input, then one chosen", [](auto& t) { t.SetInput(""); },
         [](auto& t) {
             return std::vector{
                 AnswerFileDialog(t.Folder("start"), kInputFilter, t.Path("wavs/Song.WAV"))};
         },
         true},
        {"a bitrate given without VBR",
         [](auto& t) {
             t.template Control<QCheckBox>("VbrCheck")->setCheckState(Qt::Unchecked);
             t.template Control<QLineEdit>("BitrateEdit")->setText("128");
         },
         [](auto&) { return std::vector<DialogAnswer>{}; }, true},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The current folder belongs to the whole process, so each row puts it back before the
        // window opens; the expected start folders depend on it.
        QDir::setCurrent(Folder("start"));
        OpenWindow();
        SetInput(Path("wavs/Song.WAV"));
        c.setUp(*this);
        for (DialogAnswer& answer : c.dialogs(*this)) {
            ExpectDialog(std::move(answer));
        }
        Press("StartButton");
        EXPECT_EQ(PendingDialogs(), 0u);
        EXPECT_EQ(window_->Engine().State().Converting, c.converting);
    }
}

TEST_F(CommandHandlersTest, StartRebuildsTheCommandLineAndBeginsWithTheInput) {
    TMainWindow* window = OpenWindow();
    SetInput(Path("wavs/Song.WAV"));
    Control<QLineEdit>("BitrateEdit")->setText(QStringLiteral("128"));
    Press("StartButton");
    // Nothing in this test calls BuildCommandLine, so the text shows that the press built it. The
    // bitrate adds -b 128 after -V 0; with that field left empty there is no -b at all.
    EXPECT_EQ(window->CurrentCommandLine().Text(), "lame -m s -h -v -V 0 -b 128 -p");
    EXPECT_TRUE(window->Engine().State().Converting);
    EXPECT_EQ(window->Engine().State().InputDir, Home().File("wavs") + "/");
}

TEST_F(CommandHandlersTest, StartWithANumericErrorShowsItAndBeginsNothing) {
    TMainWindow* window = OpenWindow();
    SetInput(Path("wavs/Song.WAV"));
    // The digits before the x do not count: the whole field is refused, not cut to 12.
    Control<QLineEdit>("BitrateEdit")->setText(QStringLiteral("12x"));
    Press("StartButton");
    const QString message =
        QStringLiteral("!!! ERROR at bitrate settings: only numeric values are allowed");
    EXPECT_EQ(Control<QLabel>("ErrorStatic")->text(), message);
    EXPECT_TRUE(window->CurrentCommandLine().IsError());
    EXPECT_FALSE(window->Engine().State().Converting);
    // A later good build leaves the message where it is.
    Control<QLineEdit>("BitrateEdit")->setText(QStringLiteral("128"));
    Press("StartButton");
    EXPECT_EQ(Control<QLabel>("ErrorStatic")->text(), message);
    // The press builds the command line anew, so the old message on the label does not block the
    // start.
    EXPECT_TRUE(window->Engine().State().Converting);
}

// The core names the field that failed; the window words it.
TEST_F(CommandHandlersTest, EachFailingFieldHasItsOwnMessage) {
    const struct {
        const char* field;
        QString message;
    } kCases[] = {
        {"QualityEdit",
         QStringLiteral("!!! ERROR at vbr quality settings: only numeric values are allowed")},
        {"BitrateEdit",
         QStringLiteral("!!! ERROR at bitrate settings: only numeric values are allowed")},
        {"ResampleEdit",
         QStringLiteral("!!! ERROR at resample settings: only numeric values are allowed")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.field);
        TMainWindow* window = OpenWindow();
        // Ticked for every row, though only the resample row types into that field; the other rows
        // must still report their own field.
        Control<QCheckBox>("ResampleCheck")->setCheckState(Qt::Checked);
        Control<QLineEdit>(c.field)->setText(QStringLiteral("4,5"));
        window->BuildCommandLine();
        EXPECT_EQ(Control<QLabel>("ErrorStatic")->text(), c.message);
    }
}

TEST_F(CommandHandlersTest, BrowseInputTakesTheLongNameAndTheNextDialogOpensInItsFolder) {
    OpenWindow();
    // A link to the folder stays as picked, so that the outputs land beside what was chosen.
    std::filesystem::create_directory_symlink(Home().File("wavs"), Home().File("link"));
    ExpectDialog(AnswerFileDialog(Folder("start"), kInputFilter, Path("link/Song.WAV")));
    Press("BrowseInputButton");
    EXPECT_EQ(Input(), Path("link/Song.WAV"));
    // The process stays where it was, so a disk it picked from can be unmounted.
    EXPECT_EQ(QDir::currentPath(), Folder("start"));

    // The folder comes from the last pick and not from the process, whose current folder is still
    // "start".
    ExpectDialog(AnswerFileDialog(Folder("link"), kInputFilter, QString()));
    Press("BrowseInputButton");
    EXPECT_EQ(Input(), Path("link/Song.WAV"));
    EXPECT_EQ(QDir::currentPath(), Folder("start"));
}

// The tests see Qt's own dialog only because their application asks for it; the program itself
// leaves the desktop its own dialog.
TEST_F(CommandHandlersTest, TheFileDialogsAreTheDesktopsOwnWhereItHasOne) {
    // Without this attribute Qt could show the desktop's dialog, and no QFileDialog widget of its
    // own would be there to inspect and close.
    ASSERT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    OpenWindow();
    for (const char* button : {"BrowseInputButton", "BrowseEncoderButton"}) {
        SCOPED_TRACE(button);
        ExpectDialog([](QWidget* widget) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_FALSE(dialog->testOption(QFileDialog::DontUseNativeDialog));
            dialog->reject();
        });
        Press(button);
        EXPECT_EQ(PendingDialogs(), 0U);
    }
}

TEST_F(CommandHandlersTest, BrowseEncoderTakesTheChosenPath) {
    OpenWindow();
    ExpectDialog(AnswerFileDialog(Folder("start"), kEncoderFilter, QString()));
    Press("BrowseEncoderButton");
    EXPECT_EQ(Encoder(), QStringLiteral("lame"));

    ExpectDialog(AnswerFileDialog(Folder("start"), kEncoderFilter, Path("bin/lame")));
    Press("BrowseEncoderButton");
    EXPECT_EQ(Encoder(), Path("bin/lame"));
    EXPECT_EQ(QDir::currentPath(), Folder("start"));
    // Either dialog opens where the last one ended.
    ExpectDialog(AnswerFileDialog(Folder("bin"), kInputFilter, QString()));
    Press("BrowseInputButton");
}

// In three rows the last digit is the 259th character: 258 blanks and "5", 256 and "128", 257 and
// "48". The x behind it is the 260th and would fail the field if it were read. The row of 259
// blanks turns this round: its "5" is the 260th, so only blanks are left and the build fails.
TEST_F(CommandHandlersTest, NumericFieldsAreReadAsAtMost259Characters) {
    const auto blanks = [](int count) { return std::string(count, ' '); };
    // A row expects either a command's text or the field that stopped the build.
    const struct {
        const char* label;
        const char* field;
        std::string text;
        // The blanks that were read stay in the command's text, so each good row expects the same
        // number again.
        std::string commandLine;
        std::optional<NumericField> failed;
    } kCases[] = {
        {"the 260th character is never read", "QualityEdit", blanks(258) + "5x",
         "lame -m s -h -v -V " + blanks(258) + "5 -p", std::nullopt},
        {"259 blanks leave nothing to read", "QualityEdit", blanks(259) + "5", "",
         NumericField::VbrQuality},
        {"bitrate", "BitrateEdit", blanks(256) + "128x",
         "lame -m s -h -v -V 0 -b " + blanks(256) + "128 -p", std::nullopt},
        {"resample rate", "ResampleEdit", blanks(257) + "48x",
         "lame -m s -h -v -V 0 --resample " + blanks(257) + "48 -p", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        TMainWindow* window = OpenWindow();
        // Wrapped in a string so that the texts are compared, not two pointers.
        if (std::string(c.field) == "ResampleEdit") {
            Control<QCheckBox>("ResampleCheck")->setCheckState(Qt::Checked);
        }
        Control<QLineEdit>(c.field)->setText(QString::fromStdString(c.text));
        window->BuildCommandLine();
        EXPECT_EQ(window->CurrentCommandLine().Text(), c.commandLine);
        EXPECT_EQ(window->CurrentCommandLine().FailedField(), c.failed);
    }
}

// The names the input dialog lists in `path` once it has read that folder. The dialog has not
// been there before, so the signal that it has read the whole folder is still to come.
QStringList ListedFiles(QFileDialog* dialog, const QString& path) {
    auto* model = dialog->findChild<QFileSystemModel*>();
    // Set up before the folder changes so that the signal cannot be missed.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog->setDirectory(path);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The dialog may also finish reading another folder, such as the one it opened in, so
            // the signal's path is compared.
            return std::any_of(loaded.begin(), loaded.end(),
                               [&](const QList<QVariant>& signal) { return signal[0] == path; });
        },
        kListTimeoutMs));
    const QModelIndex folder = model->index(path);
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row) {
        names << model->index(row, 0, folder).data().toString();
    }
    // Sorting makes the result independent of the dialog's own order. Capitals sort first, so
    // "Song.WAV" comes before "a.wav".
    names.sort();
    return names;
}

TEST_F(CommandHandlersTest, InputDialogListsWavFilesInAnyLetterCase) {
    OpenWindow();
    QDir().mkpath(Folder("listed"));
    // "d.wave" begins like a match, but its ending is longer than .wav, so it must be left out
    // along with "c.mp3".
    for (const char* name : {"Song.WAV", "a.wav", "b.Wav", "c.mp3", "d.wave"}) {
        Home().Write(std::string("listed/") + name, "");
    }
    QStringList listed;
    ExpectDialog([&](QWidget* dialog) {
        listed = ListedFiles(qobject_cast<QFileDialog*>(dialog), Folder("listed"));
        qobject_cast<QDialog*>(dialog)->reject();
    });
    Press("BrowseInputButton");
    EXPECT_EQ(listed, (QStringList{"Song.WAV", "a.wav", "b.Wav"}));
}

struct BatchCase {
    std::string name;
    QString encoder;
    QString input;
    std::function<std::vector<UiTestFixture::DialogAnswer>(CommandHandlersTest&)> dialogs;
    // The input's text after the press; a row that stops early expects it unchanged.
    QString widened;
};

TEST_F(CommandHandlersTest, MakeBatchWidensTheInputToItsFolder) {
    const QString song = Path("wavs/Song.WAV");
    const QString all = Path("wavs/*.WAV");
    const auto none = [](auto&) { return std::vector<DialogAnswer>{}; };
    const std::vector<BatchCase> cases = {
        {"a file", "lame", song, none, all},
        {"pressed again", "lame", all, none, all},
        {"a text without a folder", "lame", "Song.WAV", none, "Song.WAV"},
        {"encoder n/a, OK, then a cancelled dialog: it goes on", "n/a", song,
         [](auto& t) {
             // After the cancel the location still reads "n/a", which is enough to go on to the
             // widening. The same answers with an empty location stop the press two rows further
             // down.
             return std::vector{
                 AnswerBox(kNoEncoder, QMessageBox::Warning, kOkCancel, QMessageBox::Ok),
                 AnswerFileDialog(t.Folder("start"), kEncoderFilter, QString())};
         },
         all},
        {"encoder n/a, Cancel", "n/a", song,
         [](auto&) {
             return std::vector{
                 AnswerBox(kNoEncoder, QMessageBox::Warning, kOkCancel, QMessageBox::Cancel)};
         },
         song},
        {"no encoder, OK, then a cancelled dialog: it stops", "", song,
         [](auto& t) {
             return std::vector{
                 AnswerBox(kNoEncoder, QMessageBox::Warning, kOkCancel, QMessageBox::Ok),
                 AnswerFileDialog(t.Folder("start"), kEncoderFilter, QString())};
         },
         song},
        {"no input, and the input dialog cancelled", "lame", "",
         [](auto& t) {
             return std::vector{AnswerFileDialog(t.Folder("start"), kInputFilter, QString()),
                                AnswerBox(kNoInput, QMessageBox::Warning)};
         },
         ""},
        {"no input, then one chosen", "lame", "",
         [](auto& t) {
             // One press does both: it takes Song.WAV from the dialog and then widens it to *.WAV.
             return std::vector{
                 AnswerFileDialog(t.Folder("start"), kInputFilter, t.Path("wavs/Song.WAV"))};
         },
         all},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDir::setCurrent(Folder("start"));
        OpenWindow();
        SetEncoder(c.encoder);
        SetInput(c.input);
        for (DialogAnswer& answer : c.dialogs(*this)) {
            ExpectDialog(std::move(answer));
        }
        Press("MakeBatchButton");
        EXPECT_EQ(PendingDialogs(), 0u);
        EXPECT_EQ(Input(), c.widened);
        // This button starts no conversion, even when its checks pass.
        EXPECT_FALSE(window_->Engine().State().Converting);
    }
}

}  // namespace
