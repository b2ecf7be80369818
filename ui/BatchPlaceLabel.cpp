#include "BatchPlaceLabel.h"

#include <QResizeEvent>
#include <algorithm>

#include "LocalFileName.h"

BatchPlaceLabel::BatchPlaceLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("BatchPlace"));
    // A long name must not widen the window: the line takes the width the window gives it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A file's name is shown as it is, even one that looks like markup.
    setTextFormat(Qt::PlainText);
    // The window's first stop of Tab, so that it holds the focus when its window opens and a
    // screen reader says which file of the batch the window is for.
    setFocusPolicy(Qt::TabFocus);
}

void BatchPlaceLabel::SetPlace(const BatchPlace& place) {
    name_ = FromLocalFileName(place.name);
    number_ = QString::number(place.number);
    count_ = QString::number(place.count);
    const QString whole = Line(name_);
    setToolTip(whole);
    // A screen reader reads the whole line, not the one cut to the window's width.
    setAccessibleName(whole);
    Fit();
}

void BatchPlaceLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

QString BatchPlaceLabel::Line(const QString& name) const {
    // One pass over the placeholders, so a name holding "%2" stays as it is.
    return tr("%1, %2 of %3").arg(name, number_, count_);
}

void BatchPlaceLabel::Fit() {
    if (name_.isEmpty()) {
        return;
    }
    const int room = contentsRect().width() - fontMetrics().horizontalAdvance(Line(QString()));
    setText(Line(fontMetrics().elidedText(name_, Qt::ElideMiddle, std::max(room, 0))));
}
