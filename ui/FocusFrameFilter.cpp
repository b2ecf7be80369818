/*
 * Lets a watched control paint itself from inside the filter, then lays four strips over the
 * result, so one paint event yields both.
 */
#include "FocusFrameFilter.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

void DrawFocusFrame(QWidget* control) {
    QPainter painter(control);
    const QColor text = control->palette().color(QPalette::WindowText);
    const QRect box = control->rect();
    painter.fillRect(box.x(), box.y(), box.width(), FocusFrameFilter::kWidth, text);
    // QRect::bottom() is the last row inside, hence the + 1: for a height of 20 from y 0 it is 19,
    // and the strip fills rows 18 and 19.
    painter.fillRect(box.x(), box.bottom() - FocusFrameFilter::kWidth + 1, box.width(),
                     FocusFrameFilter::kWidth, text);
    painter.fillRect(box.x(), box.y(), FocusFrameFilter::kWidth, box.height(), text);
    painter.fillRect(box.right() - FocusFrameFilter::kWidth + 1, box.y(), FocusFrameFilter::kWidth,
                     box.height(), text);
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
    // Passing the event on would paint the control again, over the frame.
    return true;
}
