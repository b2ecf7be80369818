#include "MainForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cstring>

#include "TextFitsBox.h"

namespace {

// A click beside the handle moves the priority by 2; Page Up and Page Down take it to either
// end of its five steps.
constexpr int kPriorityPageStep = 2;
constexpr int kPriorityKeyPageStep = 10;

// Wrapped and aligned to the top, so a text too wide for its row goes on below, as far as the
// height of the row allows.
QLabel* NewText(const QString& text, QWidget* window) {
    auto* label = new QLabel(text, window);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPlainTextEdit* NewInputField(QWidget* window) {
    // One unwrapped line without scroll bars, so the tick can move it sideways by characters.
    auto* edit = new QPlainTextEdit(window);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The marquee repaints the field on every tick; without a cache each repaint shapes the
    // whole line again, half of what the idle window did. The glyphs are the same either
    // way, and a new text or font lays the line out afresh.
    QTextDocument* document = edit->document();
    // The cache is a setting of each block's layout, not of the document, so every block has to be
    // visited.
    const auto keepGlyphs = [document] {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            block.layout()->setCacheEnabled(true);
        }
    };
    // Run once for the block an empty document already has, then after each change, since blocks
    // that a new text brings start without the cache. The lambda holds this one document: another
    // one set on the field later would not be covered.
    keepGlyphs();
    QObject::connect(document, &QTextDocument::contentsChanged, edit, keepGlyphs);
    return edit;
}

QScrollBar* NewScrollBar(QWidget* window) {
    auto* bar = new QScrollBar(Qt::Horizontal, window);
    bar->setPageStep(kPriorityPageStep);
    // A stop of Tab like the buttons, so that the keyboard alone can set the priority.
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QPushButton* NewDefaultButton(const QString& text, QWidget* window) {
    auto* button = new QPushButton(text, window);
    button->setDefault(true);
    return button;
}

}  // namespace

// Built on the first call and shared from then on. The order of the rows matters: widgets made
// later lie above their siblings, so a group box has to come before the controls inside it or it
// would cover them and take their clicks. Tab also follows this order unless it is set otherwise.
// Places are x, y, width and height before scaling: the input field ends at 20 + 310 = 330, two
// short of its "..." button at 332. QT_TR_NOOP only marks a text for translation; Build looks the
// translation up.
const std::vector<MainForm::Row>& MainForm::Rows() {
    static const std::vector<Row> rows = {
        {Kind::GroupBox, "", QT_TR_NOOP("input"), {10, 10, 350, 60}},
        {Kind::InputField, "InputEdit", Value(""), {20, 32, 310, 25}, QT_TR_NOOP("input")},
        {Kind::Button,
         "BrowseInputButton",
         QT_TR_NOOP("..."),
         {332, 37, 20, 15},
         QT_TR_NOOP("choose input file")},
        {Kind::GroupBox, "", QT_TR_NOOP("general"), {10, 80, 350, 160}},
        {Kind::Button, "MakeBatchButton", QT_TR_NOOP("make batch"), {20, 105, 80, 20}},
        {Kind::DefaultButton, "StartButton", QT_TR_NOOP("start"), {120, 105, 80, 20}},
        {Kind::Text, "", QT_TR_NOOP("lame location:"), {20, 140, 100, 20}},
        {Kind::Field,
         "EncoderEdit",
         kNotAvailable,
         {120, 137, 210, 25},
         QT_TR_NOOP("lame location:")},
        {Kind::Button,
         "BrowseEncoderButton",
         QT_TR_NOOP("..."),
         {332, 142, 20, 15},
         QT_TR_NOOP("choose lame location")},
        {Kind::Text, "", QT_TR_NOOP("lame priority (0=idle, 4=highest):"), {20, 180, 210, 20}},
        {Kind::Text, "PriorityReadout", Value("4"), {234, 180, 10, 20}},
        {Kind::ScrollBar,
         "PriorityBar",
         Value(""),
         {251, 180, 100, 0},
         QT_TR_NOOP("lame priority (0=idle, 4=highest):")},
        {Kind::CheckBox, "ReplaceCheck", QT_TR_NOOP("replace original"), {20, 210, 150, 20}},
        {Kind::CheckBox, "ScreenSaverCheck", QT_TR_NOOP("permit screensaver"), {200, 210, 150, 20}},
        {Kind::GroupBox, "", QT_TR_NOOP("output"), {380, 10, 350, 425}},
        {Kind::GroupBox, "", QT_TR_NOOP("quality settings"), {390, 55, 330, 175}},
        // Siblings under one parent: the four radio buttons exclude one another.
        {Kind::GroupBox, "", QT_TR_NOOP("mode"), {400, 75, 310, 80}},
        {Kind::RadioButton, "MonoRadio", QT_TR_NOOP("mono"), {420, 100, 120, 20}},
        {Kind::RadioButton, "StereoRadio", QT_TR_NOOP("stereo"), {570, 100, 120, 20}},
        {Kind::RadioButton, "JointRadio", QT_TR_NOOP("joint stereo"), {420, 125, 120, 20}},
        {Kind::RadioButton, "MidSideRadio", QT_TR_NOOP("mid/side stereo"), {570, 125, 120, 20}},
        {Kind::CheckBox,
         "PsychoCheck",
         QT_TR_NOOP("disable psycho-accoustics"),
         {522, 170, 190, 20}},
        {Kind::CheckBox, "Band21Check", QT_TR_NOOP("disable band 21 cutoff"), {522, 200, 190, 20}},
        {Kind::CheckBox, "BlockTypesCheck", QT_TR_NOOP("allow block types"), {401, 200, 110, 20}},
        {Kind::CheckBox, "HighQualityCheck", QT_TR_NOOP("higher quality"), {401, 170, 110, 20}},
        {Kind::Text, "", QT_TR_NOOP("bitrate [kbps] (vbr min. bitrate):"), {391, 32, 200, 20}},
        {Kind::Field,
         "BitrateEdit",
         Value(""),
         {597, 29, 123, 25},
         QT_TR_NOOP("bitrate [kbps] (vbr min. bitrate):")},
        {Kind::GroupBox, "", QT_TR_NOOP("variable bit rate"), {390, 240, 330, 90}},
        {Kind::CheckBox, "VbrCheck", QT_TR_NOOP("enable vbr"), {400, 265, 100, 20}},
        {Kind::Text, "", QT_TR_NOOP("quality (0=highest, 9=lowest):"), {400, 295, 190, 20}},
        {Kind::Field,
         "QualityEdit",
         Value("0"),
         {600, 292, 100, 25},
         QT_TR_NOOP("quality (0=highest, 9=lowest):")},
        {Kind::CheckBox, "ResampleCheck", QT_TR_NOOP("resample [kHz]: "), {391, 345, 120, 20}},
        {Kind::Field,
         "ResampleEdit",
         Value("48"),
         {510, 342, 100, 25},
         QT_TR_NOOP("resample [kHz]: ")},
        {Kind::CheckBox, "SwapBytesCheck", QT_TR_NOOP("swap bytes"), {391, 380, 150, 20}},
        {Kind::CheckBox, "CrcCheck", QT_TR_NOOP("CRC error protection"), {560, 380, 150, 20}},
        {Kind::CheckBox, "CopyrightCheck", QT_TR_NOOP("mark as copyrighted"), {391, 405, 150, 20}},
        {Kind::CheckBox, "CopyCheck", QT_TR_NOOP("mark as copy"), {560, 405, 150, 20}},
        {Kind::GroupBox, "", QT_TR_NOOP("MPEG1"), {10, 250, 350, 85}},
        {Kind::Text, "", QT_TR_NOOP("samplerates(kHz): 32 44.1 48"), {20, 272, 330, 30}},
        {Kind::Text,
         "",
         QT_TR_NOOP("bitrates(kbs): 32 48 56 64 80 96 112 128 160 192 224 256 320"),
         {20, 292, 330, 30}},
        {Kind::GroupBox, "", QT_TR_NOOP("MPEG2"), {10, 350, 350, 85}},
        {Kind::Text, "", QT_TR_NOOP("samplerates(kHz): 16 22.05 24"), {20, 372, 330, 30}},
        // The last line of the tables doubles as the place where command-line errors appear.
        {Kind::Text,
         "ErrorStatic",
         QT_TR_NOOP("bitrates(kbs): 8 16 24 32 40 48 56 64 80 96 112 128 144 160"),
         {20, 392, 330, 30}},
    };
    return rows;
}

MainForm::MainForm(QWidget* window, const CellScale& scale)
    : window_(window), scale_(scale), priorityKeys_(kPriorityKeyPageStep) {
    // Where the screen capped the scale, the font shrinks with it, so every text keeps its room.
    window_->setFont(scale_.Font());
    for (const Row& row : Rows()) {
        controls_.push_back(Build(row));
    }
    Place();
    ShowCutTextsAsToolTips();
}

void MainForm::Place() const {
    const std::vector<Row>& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QWidget* control = controls_[i];
        control->setGeometry(scale_.Scaled(rows[i].place));
        if (rows[i].kind == Kind::ScrollBar) {
            // The height is the platform's standard one, whatever the table says.
            const int height =
                control->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, control);
            control->resize(control->width(), height);
        }
    }
    for (QWidget* control : controls_) {
        WidenIntoFreeSpace(control);
    }
}

// Some of the table's boxes are too narrow for their own text at any font ("allow block
// types"); such a control takes what it needs of the empty room to its right, and where that is
// not enough, of the room to its left.
void MainForm::WidenIntoFreeSpace(QWidget* control) const {
    const int needed = WidthForText(control);
    if (needed <= control->width()) {
        return;
    }
    const auto [left, right] = FreeEdges(control);
    const int end = std::min(right, control->x() + needed);
    const int start = std::max(left, std::min(control->x(), end - needed));
    control->setGeometry(start, control->y(), end - start, control->height());
}

// The edges of the empty room on the control's line: the nearest controls to either side, or
// the inner edges of the group box around it.
std::pair<int, int> MainForm::FreeEdges(const QWidget* control) const {
    const QRect place = control->geometry();
    int left = 0;
    int right = window_->width();
    for (const QWidget* other : controls_) {
        const QRect there = other->geometry();
        if (other == control) {
            continue;
        }
        if (there.contains(place)) {
            const int frame = other->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            left = std::max(left, there.left() + frame);
            right = std::min(right, there.right() + 1 - frame);
        } else if (there.top() <= place.bottom() && there.bottom() >= place.top()) {
            if (there.left() >= place.right()) {
                right = std::min(right, there.left());
            } else if (there.right() <= place.left()) {
                left = std::max(left, there.right() + 1);
            }
        }
    }
    return {left, right};
}

QWidget* MainForm::Build(const Row& row) {
    const QString text =
        row.text.translated ? tr(row.text.source) : QString::fromLatin1(row.text.source);
    QWidget* control = nullptr;
    switch (row.kind) {
        case Kind::GroupBox:
            control = new QGroupBox(text, window_);
            break;
        case Kind::InputField:
            control = NewInputField(window_);
            break;
        case Kind::Field:
            control = new QLineEdit(text, window_);
            break;
        case Kind::Button:
            control = new QPushButton(text, window_);
            break;
        case Kind::DefaultButton:
            control = NewDefaultButton(text, window_);
            break;
        case Kind::Text:
            control = NewText(text, window_);
            break;
        case Kind::ScrollBar:
            control = NewScrollBar(window_);
            break;
        case Kind::CheckBox:
            control = new QCheckBox(text, window_);
            break;
        case Kind::RadioButton:
            control = new QRadioButton(text, window_);
            break;
    }
    control->setObjectName(QString::fromLatin1(row.name));
    if (row.accessibleName != nullptr) {
        control->setAccessibleName(tr(row.accessibleName));
    }
    if (qobject_cast<QAbstractButton*>(control) != nullptr) {
        control->installEventFilter(&buttonKeys_);
    }
    if (row.kind == Kind::ScrollBar) {
        control->installEventFilter(&priorityKeys_);
    }
    if (row.kind == Kind::ScrollBar || row.kind == Kind::DefaultButton) {
        control->installEventFilter(&focusFrames_);
    }
    // Installed last, it is asked first and hands the painting on to the focus frame's filter.
    if (row.kind == Kind::ScrollBar || row.kind == Kind::CheckBox ||
        row.kind == Kind::RadioButton) {
        control->installEventFilter(&markOutlines_);
    }
    return control;
}

// Compares exactly, with upper and lower case distinct, and returns null for an unknown name.
// "InputEdit" is row 1, so the result is controls_[1]. Rows without a name share the empty one, so
// only a named control can be told apart. Usable once the constructor has filled controls_.
QWidget* MainForm::Find(const char* name) const {
    const std::vector<Row>& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::strcmp(rows[i].name, name) == 0) {
            return controls_[i];
        }
    }
    return nullptr;
}

// Qt leaves one radio button of an exclusive group as the stop of Tab and takes the others out as
// the group is used, so one call does not hold for good.
void MainForm::KeepEachRadioATabStop() const {
    for (QWidget* control : controls_) {
        if (qobject_cast<QRadioButton*>(control) != nullptr) {
            control->setFocusPolicy(Qt::StrongFocus);
        }
    }
}

void MainForm::ShowCutTextsAsToolTips() const {
    // Measured, since which texts are cut depends on the desktop's font and style.
    for (QWidget* control : controls_) {
        // The tip copies the text of this moment, so a text changed afterwards does not reach it.
        // A control without a "text" property yields an empty string, which shows no tip.
        if (!TextFitsBox(control)) {
            control->setToolTip(control->property("text").toString());
        }
    }
}
