// Every text the windows show passes through the translation layer: with a translator that
// marks each text installed, the window, its menu, its boxes and dialogs show only marked texts.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "LameWindows.h"
#include "MarkingTranslator.h"
#include "Scripts.h"
#include "UiTestFixture.h"

namespace {

constexpr int kTimeoutMs = 10000;

// Values rather than words: the priority number and the mail address. The fields' contents are
// never read, nor the titles of the windows and boxes, which bear the program's and the
// encoder's names.
bool IsValue(const QWidget* widget) {
    static const QStringList kValues = {QStringLiteral("PriorityReadout"),
                                        QStringLiteral("mailButton")};
    return kValues.contains(widget->objectName());
}

// Every text a user can read on `root` and the visible widgets in it, without the values.
QStringList ReadableTexts(QWidget* root) {
    QStringList texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if ((widget != root && !widget->isVisibleTo(root)) || IsValue(widget)) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            texts << group->title();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            texts << label->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            texts << edit->placeholderText();
        }
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription()
              << widget->whatsThis() << widget->statusTip();
    }
    // A menu is hidden until it pops up; its entries are read all the same.
    for (const QMenu* menu : root->findChildren<QMenu*>()) {
        for (const QAction* action : menu->actions()) {
            texts << action->text() << action->toolTip();
        }
    }
    // A file dialog's filters read "description (patterns)"; the patterns are no words.
    if (auto* dialog = qobject_cast<QFileDialog*>(root)) {
        for (const QString& filter : dialog->nameFilters()) {
            texts << filter.section(QStringLiteral(" ("), 0, 0);
        }
    }
    texts.removeAll(QString());
    return texts;
}

QStringList Unmarked(const QStringList& texts) {
    QStringList unmarked;
    for (const QString& text : texts) {
        if (!MarkingTranslator::Marked(text)) {
            unmarked << text;
        }
    }
    return unmarked;
}

class TranslationTest : public UiTestFixture {
  public:
    TranslationTest() { EXPECT_TRUE(QCoreApplication::installTranslator(&translator_)); }
    ~TranslationTest() override { QCoreApplication::removeTranslator(&translator_); }

    // Reads a dialog's texts and closes it: a message box with `button`, any other dialog as
    // Escape would. A box's caption is the program's name; another dialog's title is read too.
    DialogAnswer Read(QMessageBox::StandardButton button = QMessageBox::Ok) {
        return [this, button](QWidget* dialog) {
            read_ << ReadableTexts(dialog);
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                box->button(button)->click();
                return;
            }
            read_ << dialog->windowTitle();
            qobject_cast<QDialog*>(dialog)->reject();
        };
    }
    void Press(const char* button) { Control<QPushButton>(button)->click(); }
    void ExpectAllMarked() {
        EXPECT_EQ(PendingDialogs(), 0u);
        EXPECT_EQ(Unmarked(read_), QStringList());
    }

    QStringList read_;

  private:
    MarkingTranslator translator_;
};

TEST_F(TranslationTest, TheWindowAndItsMenu) {
    TMainWindow* window = OpenWindow();
    read_ << ReadableTexts(window);
    EXPECT_TRUE(read_.contains(QStringLiteral("«start»")));
    EXPECT_TRUE(read_.contains(QStringLiteral("«&About»")));
    // The last line of the format tables in turn shows each field's error.
    Control<QCheckBox>("ResampleCheck")->setCheckState(Qt::Checked);
    for (const char* field : {"ResampleEdit", "BitrateEdit", "QualityEdit"}) {
        Control<QLineEdit>(field)->setText(QStringLiteral("x"));
        window->BuildCommandLine();
        read_ << Control<QLabel>("ErrorStatic")->text();
    }
    ExpectAllMarked();
}

TEST_F(TranslationTest, EveryBoxAndDialog) {
    // A regular file where the profile's folder would be, so closing cannot save.
    SetConfigHome(Home().Write("not-a-folder", ""));
    TMainWindow* window = OpenWindow();
    QPlainTextEdit* input = Control<QPlainTextEdit>("InputEdit");
    QLineEdit* encoder = Control<QLineEdit>("EncoderEdit");

    // No encoder location: "start" asks, the encoder dialog opens and is cancelled; "make
    // batch" asks too.
    encoder->clear();
    ExpectDialog(Read(QMessageBox::Ok));
    ExpectDialog(Read());
    Press("StartButton");
    ExpectDialog(Read(QMessageBox::Cancel));
    Press("MakeBatchButton");
    // No input: the input dialog, cancelled, then the box.
    encoder->setText(QStringLiteral("lame"));
    ExpectDialog(Read());
    ExpectDialog(Read());
    Press("StartButton");
    // Neither VBR nor a bitrate.
    input->setPlainText(QStringLiteral("song.wav"));
    Control<QCheckBox>("VbrCheck")->setCheckState(Qt::Unchecked);
    ExpectDialog(Read());
    Press("StartButton");
    // The engine's erase failure, the about box, and the profile that cannot be written.
    ExpectDialog(Read());
    window->ShowEraseFailure("song.wav");
    ExpectDialog(Read());
    window->ShowAbout();
    ExpectDialog(Read());
    CloseWindow();

    EXPECT_TRUE(read_.contains(QStringLiteral("«song.wav can not be erased»")));
    EXPECT_TRUE(read_.contains(QStringLiteral("«about this program...»")));
    ExpectAllMarked();
}

TEST_F(TranslationTest, WhileTheEncoderRuns) {
    const std::string release = Home().File("release");
    const std::string encoder = WriteScript(
        Home().File("encoder"), "while [ ! -e '" + release + "' ]; do sleep 0.05; done");
    Home().Write("song.wav", "");
    TMainWindow* window = OpenWindow();
    Control<QLineEdit>("EncoderEdit")->setText(QString::fromStdString(encoder));
    Control<QPlainTextEdit>("InputEdit")
        ->setPlainText(QString::fromStdString(Home().File("song.wav")));
    Press("StartButton");
    QWidget* lame = nullptr;
    const auto encoderWindow = [&] {
        lame = nullptr;
        for (QWidget* widget : LameWindows()) {
            if (widget->isVisible()) {
                lame = widget;
            }
        }
        return lame != nullptr;
    };
    // The engine launches on the ninth tick without an encoder.
    for (int tick = 0; tick < 9; ++tick) {
        window->TimerTick();
    }
    ASSERT_TRUE(QTest::qWaitFor(encoderWindow, kTimeoutMs));
    read_ << ReadableTexts(lame);

    ExpectDialog(Read());
    Press("StartButton");
    Home().Write("release", "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !encoderWindow(); }, kTimeoutMs));
    ExpectAllMarked();
}

}  // namespace
