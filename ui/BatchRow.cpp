#include "BatchRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>

#include "BatchPlaceLabel.h"
#include "LocalFileName.h"
#include "TimeLeftText.h"

namespace {

// The room a file's name has at the least, on the smallest screen; a longer name loses its middle.
constexpr int kLeastNameCharacters = 16;

// Keeps the label as wide as the widest of the texts it may show, measured as the label shows
// them at its present font.
void KeepRoomForWidest(QLabel& label, const QStringList& texts) {
    const QString shown = label.text();
    // A label's size hint is held at its least width: the old one must not count.
    label.setMinimumWidth(0);
    int widest = 0;
    for (const QString& text : texts) {
        label.setText(text);
        widest = std::max(widest, label.sizeHint().width());
    }
    // Back to what it showed. Given a text once, even an empty one, the label measures itself
    // again at a new font; Qt 6.4.2 keeps the size hint of a label never given one.
    label.setText(shown);
    label.setMinimumWidth(widest);
}

// Halfway from the window's colour to the selection's: about 1.7:1 from the window in the light
// and the dark palette alike, plain enough to tell which row the console shows, yet well short of
// the focus frame, and the row's texts keep their own colour at 7:1 or more.
QColor PickedColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    const QColor selection = palette.color(QPalette::Highlight);
    const auto half = [](int from, int to) { return (from + to) / 2; };
    return QColor(half(window.red(), selection.red()), half(window.green(), selection.green()),
                  half(window.blue(), selection.blue()));
}

}  // namespace

BatchRow::BatchRow(QWidget* parent) : QFrame(parent), output_(std::make_unique<EncoderOutput>()) {
    setObjectName(QStringLiteral("BatchRow"));
    // Tab reaches each file in flight, to pick it and to hear its place and progress.
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    widgets_.place = new BatchPlaceLabel(this);
    // The row holds the focus for it.
    widgets_.place->setFocusPolicy(Qt::NoFocus);
    widgets_.progress = new QProgressBar(this);
    widgets_.progress->setRange(0, 100);
    widgets_.timeLeft = new QLabel(this);
    widgets_.timeLeft->setObjectName(QStringLiteral("TimeLeft"));
    MeasureRoom();
    layout->addWidget(widgets_.place, 3);
    layout->addWidget(widgets_.progress, 2);
    layout->addWidget(widgets_.timeLeft, 1);
    hide();
}

void BatchRow::Take(RunId run) {
    run_ = run;
    output_ = std::make_unique<EncoderOutput>();
    changed_ = false;
    widgets_.progress->setValue(0);
    widgets_.timeLeft->setText(TimeLeftText(std::nullopt));
    show();
}

void BatchRow::SetPlace(const BatchPlace& place) {
    widgets_.place->SetPlace(place);
    const QString line = widgets_.place->accessibleName();
    setAccessibleName(line);
    widgets_.progress->setAccessibleName(tr("progress of %1").arg(FromLocalFileName(place.name)));
}

void BatchRow::AddOutput(const QByteArray& text) {
    output_->Feed(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    changed_ = true;
}

void BatchRow::Free() {
    run_ = kNoRun;
    hide();
}

void BatchRow::Redraw() {
    if (!changed_) {
        return;
    }
    changed_ = false;
    const std::optional<EncoderProgress>& progress = output_->Progress();
    if (!progress) {
        return;
    }
    widgets_.progress->setValue(progress->percent);
    const QString timeLeft = TimeLeftText(progress->secondsLeft);
    if (widgets_.timeLeft->text() != timeLeft) {
        widgets_.timeLeft->setText(timeLeft);
    }
}

void BatchRow::SetPicked(bool picked) {
    picked_ = picked;
    update();
}

int BatchRow::Percent() const {
    const std::optional<EncoderProgress>& progress = output_->Progress();
    return progress ? progress->percent : 0;
}

void BatchRow::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MeasureRoom();
    }
}

void BatchRow::MeasureRoom() {
    const QString widestPlace = QStringLiteral("9999");
    KeepRoomForWidest(*widgets_.place,
                      {BatchPlaceLabel::tr("%1, %2 of %3")
                           .arg(QString(kLeastNameCharacters, u'x'), widestPlace, widestPlace)});
    // As wide as its widest text, so that the bars of all rows line up whatever each says.
    KeepRoomForWidest(*widgets_.timeLeft, {TimeLeftText(std::nullopt), TimeLeftText(99 * 3600)});
}

void BatchRow::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    emit Picked(this);
}

void BatchRow::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    emit Picked(this);
}

void BatchRow::paintEvent(QPaintEvent* event) {
    if (picked_) {
        QPainter(this).fillRect(contentsRect(), PickedColor(palette()));
    }
    QFrame::paintEvent(event);
}
