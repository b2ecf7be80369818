#include "BatchRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "BatchPlaceLabel.h"
#include "LocalFileName.h"
#include "TimeLeftText.h"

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
    // As wide as its widest text, so that the bars of all rows line up whatever each says.
    int widest = 0;
    for (const std::optional<int> seconds : {std::optional<int>(), std::optional<int>(99 * 3600)}) {
        widgets_.timeLeft->setText(TimeLeftText(seconds));
        widest = std::max(widest, widgets_.timeLeft->sizeHint().width());
    }
    widgets_.timeLeft->setMinimumWidth(widest);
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
    // A frame in the text's own colour: the texts keep their contrast in light and dark.
    setFrameShape(picked ? QFrame::Box : QFrame::StyledPanel);
    setLineWidth(picked ? 2 : 1);
}

int BatchRow::Percent() const {
    const std::optional<EncoderProgress>& progress = output_->Progress();
    return progress ? progress->percent : 0;
}

void BatchRow::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    emit Picked(this);
}

void BatchRow::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    emit Picked(this);
}
