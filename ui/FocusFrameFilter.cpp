#include "FocusFrameFilter.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Two pixels over the control's own frame, so the frame stands out from the button's face and
// from the default button's own coloured edge alike.
constexpr int kWidth = 2;

void DrawFocusFrame(QWidget* control) {
    QPainter painter(control);
    const QColor text = control->palette().color(QPalette::WindowText);
    const QRect box = control->rect();
    painter.fillRect(box.x(), box.y(), box.width(), kWidth, text);
    painter.fillRect(box.x(), box.bottom() - kWidth + 1, box.width(), kWidth, text);
    painter.fillRect(box.x(), box.y(), kWidth, box.height(), text);
    painter.fillRect(box.right() - kWidth + 1, box.y(), kWidth, box.height(), text);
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
    return true;
}
