/*
 * Runs the modal about box for real and checks how it ends, what it blocks, and how its contents
 * are laid out and drawn. The fixture shows a main window as the box's owner and routes mailto
 * links to a recorder, so no mail program has to start. Because exec() holds the test inside its
 * own event loop, whatever presses or closes the box has to be scheduled on a timer before exec()
 * is called. The layout tests never run the box: they set the application font first, construct
 * the box and read its children's geometry.
 */
#include "TAboutDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace {

// Stands in for the desktop's mail program.
class UrlRecorder : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> urls;

  public slots:
    // QDesktopServices invokes this by the name "Record" given in SetUp, so it has to stay a slot
    // under that name, with the class processed by moc.
    void Record(const QUrl& url) { urls << url; }
};

// Compares the whole text exactly, so a mnemonic ampersand would count as part of it. The result
// is null when nothing matches.
QPushButton* ButtonWithText(QWidget& parent, const QString& text) {
    for (QPushButton* button : parent.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

QLabel* LabelWithText(QWidget& parent, const QString& text) {
    for (QLabel* label : parent.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// Runs the box modally, doing `action` once it is up; a box left open fails instead of hanging.
int ExecWith(TAboutDialog& dialog, const std::function<void()>& action) {
    // A zero timer fires only once an event loop runs, which here is the one inside exec(). Both
    // timers have the dialog as context, so destroying the dialog cancels a fallback still
    // pending. Its result of -1 equals none of the expected ones.
    QTimer::singleShot(0, &dialog, action);
    QTimer::singleShot(5000, &dialog, [&dialog] { dialog.done(-1); });
    return dialog.exec();
}

class AboutDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        mainWindow.resize(400, 300);
        mainWindow.show();
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mailer, "Record");
    }
    // Runs before the fixture's members are destroyed, so the handler never refers to a dead
    // recorder.
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    QWidget mainWindow;
    UrlRecorder mailer;
};

// One way of ending the box: `result` is what exec() must return, and `mails` tells whether the
// mail link must have been opened.
struct EndCase {
    const char* name;
    std::function<void(TAboutDialog&)> act;
    int result;
    bool mails;
};

void PrintTo(const EndCase& row, std::ostream* out) {
    *out << row.name;
}

class AboutDialogEnd : public AboutDialogTest, public testing::WithParamInterface<EndCase> {};

TEST_P(AboutDialogEnd, EndsWithItsResult) {
    TAboutDialog dialog(&mainWindow);
    EXPECT_EQ(ExecWith(dialog, [&] { GetParam().act(dialog); }), GetParam().result);
    EXPECT_FALSE(dialog.isVisible());
    const QList<QUrl> expected = {QUrl(QStringLiteral("mailto:ondrix@example.org"))};
    // Comparing whole lists also catches a link opened twice, or one opened by a row that should
    // not mail.
    EXPECT_EQ(mailer.urls, GetParam().mails ? expected : QList<QUrl>{});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutDialogEnd,
    testing::Values(
        EndCase{"OkButton", [](TAboutDialog& d) { ButtonWithText(d, "OK")->click(); }, 1, false},
        EndCase{"EnterPressesOk", [](TAboutDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1,
                false},
        EndCase{"Escape", [](TAboutDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2, false},
        EndCase{"CloseButton", [](TAboutDialog& d) { d.close(); }, 2, false},
        EndCase{"MailButton",
                [](TAboutDialog& d) { ButtonWithText(d, "ondrix@example.org")->click(); }, 1,
                true}),
    [](const testing::TestParamInfo<EndCase>& row) { return row.param.name; });

TEST_F(AboutDialogTest, MailButtonEndsTheBoxEvenWithoutAMailProgram) {
    // Undoes SetUp's handler, so the recorder no longer receives the link.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    TAboutDialog dialog(&mainWindow);
    EXPECT_EQ(ExecWith(dialog, [&] { ButtonWithText(dialog, "ondrix@example.org")->click(); }), 1);
}

TEST_F(AboutDialogTest, KeepsTheMainWindowOutAndTimersRunningWhileOpen) {
    auto* poke = new QPushButton(QStringLiteral("poke"), &mainWindow);
    poke->show();
    bool poked = false;
    QObject::connect(poke, &QPushButton::clicked, [&] { poked = true; });
    int ticks = 0;
    QTimer tick;
    tick.setInterval(10);
    TAboutDialog dialog(&mainWindow);
    // The first tick tries the click on the owner and the fifth ends the box, leaving several
    // rounds of the event loop in which a click that got through would set `poked`. Reaching five
    // ticks also shows that timers run under the modal box.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (++ticks == 1) {
            // Through the window system, where a modal box blocks its owner's input.
            QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, {},
                              poke->geometry().center());
        } else if (ticks == 5) {
            ButtonWithText(dialog, "OK")->click();
        }
    });
    tick.start();
    EXPECT_EQ(dialog.exec(), 1);
    EXPECT_GE(ticks, 5);
    EXPECT_FALSE(poked);
}

// DejaVu Sans 9 pt at 96 dpi is 12 px: the 52 letters advance 385 px, so the base units are 7 x 14
// pixels. Each rectangle below is the template's rectangle in dialog units, (x * 7 + 2) / 4 and
// (y * 14 + 4) / 8, worked out by hand.
TEST_F(AboutDialogTest, LaysOutTheTemplateInDialogUnits) {
    const QFont appFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // Declared before the dialog, so the old font returns after the dialog is gone, and also when
    // an ASSERT leaves the test early.
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(appFont); });
    TAboutDialog dialog(&mainWindow);
    // A substituted font would have other metrics and make the pixel numbers below meaningless, so
    // the test stops here. The size is 9 * 96 / 72 = 12 pixels.
    ASSERT_EQ(QFontInfo(dialog.font()).family(), "DejaVu Sans");
    ASSERT_EQ(QFontInfo(dialog.font()).pixelSize(), 12);
    EXPECT_EQ(dialog.windowTitle(), "about this program...");
    // For example, 142 units across give (994 + 2) / 4 = 249, and 90 down give (1260 + 4) / 8 =
    // 158, both rounded down.
    EXPECT_EQ(dialog.size(), QSize(249, 158));
    EXPECT_EQ(dialog.pos() - mainWindow.mapToGlobal(QPoint(0, 0)), QPoint(93, 98));
    const struct {
        QWidget* item;
        QRect pixels;
    } items[] = {
        {ButtonWithText(dialog, "OK"), {89, 60, 70, 26}},
        {ButtonWithText(dialog, "ondrix@example.org"), {44, 128, 161, 18}},
        {LabelWithText(dialog, "any comments or suggestions to"), {26, 110, 196, 14}},
        {LabelWithText(dialog, "(c) 2026\nOndrix developers"), {63, 9, 123, 40}},
    };
    for (const auto& [item, pixels] : items) {
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(item->objectName().toStdString());
        EXPECT_EQ(item->geometry(), pixels);
    }
}

class AboutDialogFontTest : public AboutDialogTest, public testing::WithParamInterface<int> {};

// Dialog units follow the font, so at a larger desktop font every text still shows whole.
TEST_P(AboutDialogFontTest, EveryTextShowsWhole) {
    const QFont appFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), GetParam()));
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(appFont); });
    TAboutDialog dialog(&mainWindow);
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // Labels that carry a pixmap have no text to measure.
        if (label->text().isEmpty()) {
            continue;
        }
        SCOPED_TRACE(label->text().toStdString());
        // A wrapping label's height depends on the width it really got, so it is asked for the
        // height at that width, while its minimum width must still fit. A label on fixed lines
        // needs its full size hint.
        const QSize needed = label->wordWrap() ? QSize(label->minimumSizeHint().width(),
                                                       label->heightForWidth(label->width()))
                                               : label->sizeHint();
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height());
    }
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        const QFontMetrics metrics = button->fontMetrics();
        // Clear of a frame of two pixels on either side.
        EXPECT_LE(metrics.horizontalAdvance(button->text()) + 4, button->width());
        EXPECT_LE(metrics.height(), button->height());
    }
}

INSTANTIATE_TEST_SUITE_P(DesktopFonts, AboutDialogFontTest, testing::Values(11, 13),
                         [](const testing::TestParamInfo<int>& row) {
                             return std::to_string(row.param) + "pt";
                         });

TEST_F(AboutDialogTest, ShowsItsDrawnIconsAtTheSystemIconSize) {
    TAboutDialog dialog(&mainWindow);
    for (const char* name : {"icon10003", "icon10004"}) {
        SCOPED_TRACE(name);
        const QLabel* label = dialog.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->pixmap().isNull());
        // Measured in device-independent pixels, so a 64 x 64 pixmap with a device pixel ratio of
        // 2 passes as well.
        EXPECT_EQ(label->pixmap().deviceIndependentSize(), QSizeF(32, 32));
        EXPECT_EQ(label->size(), QSize(32, 32));
    }
}

}  // namespace

#include "TAboutDialogTest.moc"
