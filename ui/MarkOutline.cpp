#include "MarkOutline.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>

namespace {

// A third of the way from the text's colour towards the window's: 5.7:1 on the grey, about 6:1
// on a dark window, where 3:1 is what a control's edge needs. A disabled control keeps it, so
// that it stays in sight; its dimmer text tells that it is disabled.
QColor OutlineColor(const QPalette& palette) {
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const auto mix = [](int from, int to) { return from + (to - from) / 3; };
    return QColor(mix(text.red(), window.red()), mix(text.green(), window.green()),
                  mix(text.blue(), window.blue()));
}

QRect HandleArea(const QScrollBar* bar) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal) {
        option.state |= QStyle::State_Horizontal;
    }
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                        bar);
}

QRect IndicatorArea(const QAbstractButton* button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(element, &option, button);
}

void DrawOutline(QWidget* control) {
    QPainter painter(control);
    painter.setPen(QPen(OutlineColor(control->palette()), 1));
    painter.setBrush(Qt::NoBrush);
    if (auto* bar = qobject_cast<QScrollBar*>(control)) {
        painter.drawRect(HandleArea(bar).adjusted(0, 0, -1, -1));
    } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = IndicatorArea(radio, QStyle::SE_RadioButtonIndicator);
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        painter.drawRect(IndicatorArea(box, QStyle::SE_CheckBoxIndicator).adjusted(0, 0, -1, -1));
    }
}

}  // namespace

bool MarkOutline::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (control == nullptr || event->type() != QEvent::Paint) {
        return QObject::eventFilter(watched, event);
    }
    // The control paints itself first, through its other filters (a focus frame's among them);
    // the outline goes on top, except where the style marks the keyboard's focus on the same
    // edge.
    control->removeEventFilter(this);
    QCoreApplication::sendEvent(control, event);
    control->installEventFilter(this);
    const bool focusShown =
        control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!focusShown || qobject_cast<QScrollBar*>(control) != nullptr) {
        DrawOutline(control);
    }
    return true;
}
