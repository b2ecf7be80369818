/*
 * Hands a paint event to the control itself, then adds the focus frame over the finished picture
 * and ends the event there. Other events pass through.
 */
#include "FocusFrameFilter.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace {

// Clear of the control's own frame.
constexpr int kInset = 2;

void DrawFocusFrame(QWidget* control) {
    QStyleOptionFocusRect option;
    option.initFrom(control);
    // A control of 80 by 20 pixels gets a frame of 76 by 16.
    option.rect = control->rect().adjusted(kInset, kInset, -kInset, -kInset);
    option.backgroundColor = control->palette().color(control->backgroundRole());
    QPainter painter(control);
    control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, control);
}

}  // namespace

bool FocusFrameFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (control == nullptr || event->type() != QEvent::Paint) {
        return QObject::eventFilter(watched, event);
    }
    // The control paints itself first; the frame goes on top.
    watched->event(event);
    if (control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        DrawFocusFrame(control);
    }
    // Passed on, the event would make the control paint a second time, over the frame.
    return true;
}
