// The main window as built: its controls, their first states, its frame, colours and menu.
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "UiTestFixture.h"

namespace {

// Compares an opened window with a table of expected controls. ControlsOf lists the real controls,
// TextOf and CheckStateOf read them back, and rows and controls are matched by index alone, so a
// control added to the window needs its row at the same place in the table. The font tests reuse
// that table, set the desktop font before opening the window and scale each row by a factor taken
// from that font. The menu tests send a context menu event and trigger actions by position. Each
// test opens its own window, and shows it before grabbing pixels, clicking or asking for the menu.
struct ControlRow {
    const char* className;
    QString text;
    // Position and size in the window's own coordinates at the reference font, for controls drawn
    // inside a group box too, since they are all direct children of the window.
    QRect place;
    bool enabled;
    // -1 for controls without a check state.
    int checkState;
};

// Reads the text a control shows, whatever its kind calls it. NeedsMoreRoom measures this same
// text, so a new kind of control needs a branch in both.
QString TextOf(const QWidget* control) {
    if (auto* box = qobject_cast<const QGroupBox*>(control)) {
        return box->title();
    }
    // The common base of push buttons, check boxes and radio buttons, so this one branch serves
    // all three.
    if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control)) {
        return edit->toPlainText();
    }
    // Of the kinds in the table, the scroll bar alone gets here. A null QString compares equal to
    // the empty text in its row.
    return {};
}

// Gives 1 for checked, 0 for anything else a check box or radio button can be, and -1 for other
// kinds. A partly checked box would read as 0.
int CheckStateOf(const QWidget* control) {
    if (auto* check = qobject_cast<const QCheckBox*>(control)) {
        return check->checkState() == Qt::Checked ? 1 : 0;
    }
    if (auto* radio = qobject_cast<const QRadioButton*>(control)) {
        return radio->isChecked() ? 1 : 0;
    }
    return -1;
}

// The window's own controls in creation order, which is also their stacking order.
std::vector<QWidget*> ControlsOf(const QWidget* window) {
    std::vector<QWidget*> controls;
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Children that are not widgets fail the cast. A menu owned by the window is a widget but
        // also a window of its own, and counting it would shift the indices.
        if (widget != nullptr && !widget->isWindow()) {
            controls.push_back(widget);
        }
    }
    return controls;
}

// The bar's height comes from the caller because it depends on the style, not on the table. Two
// rows start disabled, the resample box and its field. Four start checked: stereo, higher quality,
// enable vbr and CRC error protection.
std::vector<ControlRow> ExpectedControls(int scrollBarHeight) {
    const QString bitrates1 =
        QStringLiteral("bitrates(kbs): 32 48 56 64 80 96 112 128 160 192 224 256 320");
    const QString bitrates2 =
        QStringLiteral("bitrates(kbs): 8 16 24 32 40 48 56 64 80 96 112 128 144 160");
    return {
        {"QGroupBox", "input", {10, 10, 350, 60}, true, -1},
        {"QPlainTextEdit", "", {20, 32, 310, 25}, true, -1},
        {"QPushButton", "...", {332, 37, 20, 15}, true, -1},
        {"QGroupBox", "general", {10, 80, 350, 160}, true, -1},
        {"QPushButton", "make batch", {20, 105, 80, 20}, true, -1},
        {"QPushButton", "start", {120, 105, 80, 20}, true, -1},
        {"QLabel", "lame location:", {20, 140, 100, 20}, true, -1},
        {"QLineEdit", "lame", {120, 137, 210, 25}, true, -1},
        {"QPushButton", "...", {332, 142, 20, 15}, true, -1},
        {"QLabel", "lame priority (0=idle, 4=highest):", {20, 180, 210, 20}, true, -1},
        {"QLabel", "4", {234, 180, 10, 20}, true, -1},
        {"QScrollBar", "", {251, 180, 100, scrollBarHeight}, true, -1},
        {"QCheckBox", "replace original", {20, 210, 150, 20}, true, 0},
        {"QCheckBox", "permit screensaver", {200, 210, 150, 20}, true, 0},
        {"QGroupBox", "output", {380, 10, 350, 425}, true, -1},
        {"QGroupBox", "quality settings", {390, 55, 330, 175}, true, -1},
        {"QGroupBox", "mode", {400, 75, 310, 80}, true, -1},
        {"QRadioButton", "mono", {420, 100, 120, 20}, true, 0},
        {"QRadioButton", "stereo", {570, 100, 120, 20}, true, 1},
        {"QRadioButton", "joint stereo", {420, 125, 120, 20}, true, 0},
        {"QRadioButton", "mid/side stereo", {570, 125, 120, 20}, true, 0},
        {"QCheckBox", "disable psycho-accoustics", {522, 170, 190, 20}, true, 0},
        {"QCheckBox", "disable band 21 cutoff", {522, 200, 190, 20}, true, 0},
        {"QCheckBox", "allow block types", {401, 200, 110, 20}, true, 0},
        {"QCheckBox", "higher quality", {401, 170, 110, 20}, true, 1},
        {"QLabel", "bitrate [kbps] (vbr min. bitrate):", {391, 32, 200, 20}, true, -1},
        {"QLineEdit", "", {597, 29, 123, 25}, true, -1},
        {"QGroupBox", "variable bit rate", {390, 240, 330, 90}, true, -1},
        {"QCheckBox", "enable vbr", {400, 265, 100, 20}, true, 1},
        {"QLabel", "quality (0=highest, 9=lowest):", {400, 295, 190, 20}, true, -1},
        {"QLineEdit", "0", {600, 292, 100, 25}, true, -1},
        {"QCheckBox", "resample [kHz]: ", {391, 345, 120, 20}, false, 0},
        {"QLineEdit", "48", {510, 342, 100, 25}, false, -1},
        {"QCheckBox", "swap bytes", {391, 380, 150, 20}, true, 0},
        {"QCheckBox", "CRC error protection", {560, 380, 150, 20}, true, 1},
        {"QCheckBox", "mark as copyrighted", {391, 405, 150, 20}, true, 0},
        {"QCheckBox", "mark as copy", {560, 405, 150, 20}, true, 0},
        {"QGroupBox", "MPEG1", {10, 250, 350, 85}, true, -1},
        {"QLabel", "samplerates(kHz): 32 44.1 48", {20, 272, 330, 30}, true, -1},
        {"QLabel", bitrates1, {20, 292, 330, 30}, true, -1},
        {"QGroupBox", "MPEG2", {10, 350, 350, 85}, true, -1},
        {"QLabel", "samplerates(kHz): 16 22.05 24", {20, 372, 330, 30}, true, -1},
        {"QLabel", bitrates2, {20, 392, 330, 30}, true, -1},
    };
}

// Adds nothing to the fixture but gives these tests their suite name and MainWindowFontTest its
// base.
class MainWindowTest : public UiTestFixture {};

TEST_F(MainWindowTest, HasTheFortyThreeControlsInOrderWithTheirFirstStates) {
    TMainWindow* window = OpenWindow();
    const int scrollBarHeight = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const std::vector<ControlRow> expected = ExpectedControls(scrollBarHeight);
    const std::vector<QWidget*> controls = ControlsOf(window);
    // Must stop the test on a mismatch, because the loop below indexes both lists up to the length
    // of the expected one.
    ASSERT_EQ(controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1) + " " + expected[i].text.toStdString());
        // Compares characters, not pointers, and wants the exact class: a subclass with its own
        // meta-object would report another name.
        EXPECT_STREQ(controls[i]->metaObject()->className(), expected[i].className);
        EXPECT_EQ(TextOf(controls[i]), expected[i].text);
        // Too narrow for its text in the table, it takes 3 more pixels from the gap to its left
        // and 11 from the gap to its right, as far as the next box.
        const QRect place = expected[i].text == QStringLiteral("allow block types")
                                ? QRect(398, 200, 124, 20)
                                : expected[i].place;
        // The widened box runs from 398 to 398 + 124 = 522, which is exactly where "disable band
        // 21 cutoff" begins on the same line.
        EXPECT_EQ(controls[i]->geometry(), place);
        EXPECT_EQ(controls[i]->isEnabled(), expected[i].enabled);
        EXPECT_EQ(CheckStateOf(controls[i]), expected[i].checkState);
    }
    // Indices count from 0, so 42 is the last of the 43 rows and 10 is the row that reads "4".
    // This ties two object names to their places in the table.
    EXPECT_EQ(controls[42], Control<QLabel>("ErrorStatic"));
    EXPECT_EQ(controls[10], Control<QLabel>("PriorityReadout"));
}

TEST_F(MainWindowTest, ControlsBehaveAsTheirKindsDo) {
    TMainWindow* window = OpenWindow();
    auto* bar = Control<QScrollBar>("PriorityBar");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 4);
    EXPECT_EQ(bar->value(), 4);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 2);
    EXPECT_TRUE(Control<QPushButton>("StartButton")->isDefault());
    // A box with a third state could be partly checked, which CheckStateOf cannot tell from
    // unchecked.
    for (const char* check : {"ReplaceCheck", "VbrCheck", "CrcCheck"}) {
        EXPECT_FALSE(Control<QCheckBox>(check)->isTristate()) << check;
    }
    auto* input = Control<QPlainTextEdit>("InputEdit");
    EXPECT_EQ(input->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(input->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(input->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // A radio button unchecks the other three and leaves every check box as it was.
    window->show();
    // Aims at the indicator, near the left edge and halfway down the 20 pixel height. The default
    // point, the middle of a 120 pixel wide control, can lie beyond the short text "mono", where a
    // radio button takes no click.
    QTest::mouseClick(Control<QRadioButton>("MonoRadio"), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(Control<QRadioButton>("MonoRadio")->isChecked());
    for (const char* radio : {"StereoRadio", "JointRadio", "MidSideRadio"}) {
        EXPECT_FALSE(Control<QRadioButton>(radio)->isChecked()) << radio;
    }
    EXPECT_EQ(Control<QCheckBox>("HighQualityCheck")->checkState(), Qt::Checked);
}

TEST_F(MainWindowTest, StartUpBuildsTheCommandLineFromTheFirstStates) {
    TMainWindow* window = OpenWindow();
    const CommandLine command = window->CurrentCommandLine();
    EXPECT_FALSE(command.IsError());
    // Each control that starts checked leaves its mark: stereo gives "-m s", higher quality "-h",
    // enable vbr "-v" with "-V 0" from the quality field, and CRC error protection "-p". The empty
    // bitrate field adds nothing, nor does the 48 beside the unchecked resample box.
    EXPECT_EQ(command.Text(), "lame -m s -h -v -V 0 -p");
    EXPECT_EQ(window->PriorityPosition(), 4);
    EXPECT_FALSE(window->ReplaceOriginalChecked());
    EXPECT_FALSE(window->Engine().State().Converting);
}

TEST_F(MainWindowTest, IsAFixedWindowWithCloseAndMinimizeButNoMaximize) {
    TMainWindow* window = OpenWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Ondrix"));
    EXPECT_EQ(window->size(), QSize(741, 448));
    // Equal minimum and maximum sizes are what keep the user from resizing the window; the size
    // alone would not.
    EXPECT_EQ(window->minimumSize(), QSize(741, 448));
    EXPECT_EQ(window->maximumSize(), QSize(741, 448));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
    // An icon made from a file name can be non-null although no picture loads, so a pixmap is
    // drawn from it as well.
    EXPECT_FALSE(window->windowIcon().pixmap(32, 32).isNull());
}

// Pixels of a grab of the window: the background, inside edit fields, and the text.
TEST_F(MainWindowTest, IsGreyWithBlackTextAndGreyFields) {
    TMainWindow* window = OpenWindow();
    window->show();
    // The points below are window coordinates used directly as image pixels, which holds at a
    // device pixel ratio of 1.
    const QImage image = window->grab().toImage();
    const QColor grey(192, 192, 192);
    // The points inside fields keep clear of any text: the encoder field spans x 120 to 330, so
    // 320 is near its right end, far from the word "lame" at its left.
    const std::vector<std::pair<const char*, QPoint>> greyPoints = {
        {"background", {5, 5}},
        {"background between groups", {370, 200}},
        {"inside the bitrate field", {700, 41}},
        {"inside the disabled encoder field", {320, 149}},
        {"inside the disabled input field", {320, 44}},
    };
    for (const auto& [where, point] : greyPoints) {
        EXPECT_EQ(image.pixelColor(point), grey) << where;
    }
    // The label "lame location:" draws its strokes in black (smoothed edges aside).
    bool blackText = false;
    // Both loops must stop at the first hit, because each pixel overwrites blackText and a later
    // grey one would undo the find. The ranges are the label's box in the table, 100 by 20 pixels
    // from (20, 140).
    for (int x = 20; x < 120 && !blackText; ++x) {
        for (int y = 140; y < 160 && !blackText; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            blackText = std::max({pixel.red(), pixel.green(), pixel.blue()}) <= 16;
        }
    }
    EXPECT_TRUE(blackText);
    const QString artefacts = QStringLiteral(ONDRIX_ARTEFACT_DIR);
    // Saving does not create missing folders. The colour checks above do not end the test when
    // they fail, so the picture is written in that case too.
    QDir().mkpath(artefacts);
    EXPECT_TRUE(image.save(artefacts + QStringLiteral("/main-window.png")));
}

// The desktop fonts people meet, on a large screen: Qt's default on a bare X server, GNOME's
// default, and larger ones.
class MainWindowFontTest : public MainWindowTest, public testing::WithParamInterface<int> {
  protected:
    // Sets the font first, so the tests judge a window opened at that font rather than one whose
    // font changes while it is open. CellFactor reads the application's font and so has to be
    // called after this.
    TMainWindow* OpenAtFont() {
        SetDesktopFont(QFont(QStringLiteral("DejaVu Sans"), GetParam()));
        TMainWindow* window = OpenWindow();
        window->show();
        return window;
    }
    // The table was drawn for DejaVu Sans 9 pt at 96 dpi, whose cell is 6 by 14 pixels.
    static double CellFactor() {
        const QFontMetrics metrics(QApplication::font());
        // The direction that grows more sets one factor for both, so proportions are kept. A cell
        // of 8 by 19 gives max(1.33, 1.36), about 1.36; a cell of 5 by 12 stays at 1, as the table
        // never shrinks.
        return std::max({1.0, metrics.averageCharWidth() / 6.0, metrics.height() / 14.0});
    }
};

std::string Describe(QRect rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// True when `actual` is `table` times `factor`, each edge within `slack` pixels.
bool IsScaled(QRect table, double factor, QRect actual, int slack) {
    const QRectF expected(table.x() * factor, table.y() * factor, table.width() * factor,
                          table.height() * factor);
    // Judges edges, not sizes, so with a slack of 1 a width may be off by 2. The actual far edges
    // are computed as position plus size because QRect::right() and bottom() lie one pixel short
    // of that, while those of QRectF do not.
    return std::abs(expected.left() - actual.x()) <= slack &&
           std::abs(expected.top() - actual.y()) <= slack &&
           std::abs(expected.right() - (actual.x() + actual.width())) <= slack &&
           std::abs(expected.bottom() - (actual.y() + actual.height())) <= slack;
}

TEST_P(MainWindowFontTest, GrowsTheTableByTheFontsCell) {
    TMainWindow* window = OpenAtFont();
    const double factor = CellFactor();
    // At the reference font the window is the table to the pixel; above it, rounding aside.
    const int slack = factor == 1.0 ? 0 : 1;
    // Only the 9 pt run may have a factor of exactly 1. This ensures that the exact comparison is
    // used there and that every larger font really enlarges the window.
    EXPECT_EQ(factor == 1.0, GetParam() == 9);
    EXPECT_TRUE(IsScaled({0, 0, 741, 448}, factor, window->rect(), slack))
        << Describe(window->rect());
    const int scrollBarHeight = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The height of 0 for the bar matches the 0 set on its actual box below, so IsScaled judges
    // only its position and width; its height is checked apart.
    const std::vector<ControlRow> expected = ExpectedControls(0);
    const std::vector<QWidget*> controls = ControlsOf(window);
    ASSERT_EQ(controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1) + " " + expected[i].text.toStdString());
        QRect actual = controls[i]->geometry();
        if (qobject_cast<QScrollBar*>(controls[i]) != nullptr) {
            // The bar keeps the platform's standard height at any font.
            EXPECT_EQ(actual.height(), scrollBarHeight);
            actual.setHeight(0);
        }
        if (expected[i].text == QStringLiteral("allow block types")) {
            // Widened for its text, on its line of the table.
            actual.setLeft(int(std::lround(401 * factor)));
            // Has to follow setLeft, which moves the left edge alone and so changes the width. At
            // a factor of 1.5 the box becomes 602 and 165 wide, which always fits the row, leaving
            // only top and bottom to be judged here.
            actual.setWidth(int(std::lround(110 * factor)));
        }
        EXPECT_TRUE(IsScaled(expected[i].place, factor, actual, slack)) << Describe(actual);
        EXPECT_EQ(controls[i]->font(), QApplication::font());
    }
}

// How a control shows its text, judged from its font and its box alone.
bool NeedsMoreRoom(const QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    const QString text = TextOf(control);
    const int width = control->width();
    const int height = control->height();
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        // The text begins where the style puts it beside the indicator.
        QStyleOptionButton option;
        option.initFrom(control);
        const bool isCheck = qobject_cast<const QCheckBox*>(control) != nullptr;
        const QRect label = control->style()->subElementRect(
            isCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option,
            control);
        // The text's start counts against the full width: a text of 110 pixels starting at 20
        // needs 130 and does not fit a box of 120.
        return label.left() + metrics.horizontalAdvance(text) > width || metrics.height() > height;
    }
    if (qobject_cast<const QPushButton*>(control)) {
        // Clear of a frame of two pixels on either side.
        return metrics.horizontalAdvance(text) + 4 > width || metrics.height() > height;
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        // Wraps the text at the label's width with ten times its height to flow into, so surplus
        // lines show up as height. In a label 20 pixels high, two lines of 14 need at least 28 and
        // are too many. A single word too long to wrap shows up as width.
        const QRect lines = metrics.boundingRect(QRect(0, 0, width, 10 * height),
                                                 Qt::TextWordWrap | label->alignment(), text);
        return lines.width() > width || lines.height() > height;
    }
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
        // The size hint includes the frame and margins around the line, which the font's height
        // alone would leave out.
        return edit->sizeHint().height() > height ||
               metrics.horizontalAdvance(text) > edit->contentsRect().width();
    }
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(control)) {
        // One line below the frame and the document's margin.
        const int top = edit->frameWidth() + int(edit->document()->documentMargin());
        // With a frame of 1 and a margin of 4, a line of 14 pixels ends at 5 + 14 = 19, within the
        // 24 that a box of 25 leaves above its lower frame.
        return top + metrics.height() > height - edit->frameWidth();
    }
    if (qobject_cast<const QGroupBox*>(control)) {
        return metrics.horizontalAdvance(text) > width;
    }
    // A scroll bar ends here: it has no text to cut, so the test expects no tool tip on it.
    return false;
}

TEST_P(MainWindowFontTest, EveryTextFitsItsBoxOrShowsWholeAsToolTip) {
    TMainWindow* window = OpenAtFont();
    // The field starts empty, and an empty text would tell nothing about the room for a line.
    Control<QPlainTextEdit>("InputEdit")->setPlainText(QStringLiteral("/music/SONG.WAV"));
    QStringList cut;
    for (QWidget* control : ControlsOf(window)) {
        const QString text = TextOf(control);
        SCOPED_TRACE(text.toStdString());
        if (NeedsMoreRoom(control)) {
            cut << text;
            EXPECT_EQ(control->toolTip(), text);
        } else {
            EXPECT_EQ(control->toolTip(), QString());
        }
    }
    // No text may be cut at any of the tested fonts; comparing lists makes a failure name the
    // texts concerned.
    EXPECT_EQ(cut, QStringList());
    // The control widened for its text keeps clear of its neighbours.
    const QRect widened = Control<QCheckBox>("BlockTypesCheck")->geometry();
    for (const QWidget* other : ControlsOf(window)) {
        const QRect there = other->geometry();
        // Skips the control itself, found by its equal box, and the groups "output" and "quality
        // settings", which surround it. Boxes that merely touch, one ending at 522 where the next
        // begins, do not intersect.
        if (there != widened && !there.contains(widened)) {
            EXPECT_FALSE(there.intersects(widened)) << TextOf(other).toStdString();
        }
    }
}

// Runs both parameterised tests at each of the five sizes. The 9 is the reference font and the one
// run compared to the pixel.
INSTANTIATE_TEST_SUITE_P(DesktopFonts, MainWindowFontTest, testing::Values(9, 11, 13, 16, 20),
                         [](const testing::TestParamInfo<int>& row) {
                             // Becomes the end of the test's name, where only letters, digits and
                             // underscores are allowed, hence "9pt" without a space.
                             return std::to_string(row.param) + "pt";
                         });

class AboutRecordingWindow : public TMainWindow {
  public:
    using TMainWindow::TMainWindow;
    // Replaces the base class's version with a count, so the test can tell that the menu entry led
    // here, and how often.
    void ShowAbout() override { ++aboutCalls; }
    int aboutCalls = 0;
};

// The event goes straight to the window and is handled before sendEvent returns, so the menu can
// be looked up at once. This relies on the menu opening without a loop of its own, which would
// hold the call until it closed. The result is null if no menu is found.
QMenu* OpenSystemMenu(QWidget* window) {
    const QPoint background(370, 200);
    QContextMenuEvent event(QContextMenuEvent::Mouse, background, window->mapToGlobal(background));
    QApplication::sendEvent(window, &event);
    return window->findChild<QMenu*>();
}

TEST_F(MainWindowTest, RightClickMenuOffersMinimizeCloseAllCoresAndAbout) {
    auto* window = OpenWindow<AboutRecordingWindow>();
    window->show();
    QMenu* menu = OpenSystemMenu(window);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(texts, (QStringList{"Minimize", "-", "Close", "-", "encode on all cores", "&About"}));

    // Separators count as actions, so "&About" is at 5, "Close" at 2 and "Minimize" at 0. About is
    // triggered before Minimize because the checks after it want a window that is not minimized.
    menu->actions().at(5)->trigger();
    EXPECT_EQ(window->aboutCalls, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());

    menu->actions().at(0)->trigger();
    EXPECT_TRUE(window->isMinimized());
    // Still 1 from the earlier trigger: minimizing must not call ShowAbout as well.
    EXPECT_EQ(window->aboutCalls, 1);
}

TEST_F(MainWindowTest, MenuCloseClosesTheWindow) {
    TMainWindow* window = OpenWindow();
    window->show();
    OpenSystemMenu(window)->actions().at(2)->trigger();
    // Runs the event loop until window_ is null, as the window may go only in a later event, and
    // gives up after Qt's default wait. The local pointer must not be used from here on.
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_.isNull(); }));
}

// A second start asks the running window to show itself: it keeps its state. (The offscreen
// platform activates every window it shows, so activation cannot be judged here.)
TEST_F(MainWindowTest, ShowRequestKeepsTheWindowsState) {
    TMainWindow* window = OpenWindow();
    window->show();
    // Starts from a hidden window, so the request has something to do before the visibility check.
    window->hide();
    window->ShowWithoutActivating();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());

    window->showMinimized();
    window->ShowWithoutActivating();
    EXPECT_TRUE(window->isMinimized());
    // Qt counts a minimized window as visible, so both checks hold together: the request neither
    // restores the window nor hides it.
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
