#include "DropTarget.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

namespace {

// The drop cursor: taken for one WAV file or one folder. While the encoder runs the drop is still
// taken, so that the window can say why it does nothing.
void AnswerDrag(QDragMoveEvent* event) {
    if (ReadDroppedInput(event->mimeData()).kind == DroppedInput::Kind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

}  // namespace

DropTarget::DropTarget(QWidget* window) : QObject(window) {
    // No field takes a dropped text, so a file dropped anywhere on the window is for the input.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        control->setAcceptDrops(false);
    }
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            AnswerDrag(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            Drop(static_cast<QDropEvent*>(event));
            return true;
        default:
            return QObject::eventFilter(watched, event);
    }
}

void DropTarget::Drop(QDropEvent* event) {
    const DroppedInput drop = ReadDroppedInput(event->mimeData());
    if (drop.kind == DroppedInput::Kind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Handed on after the drop has returned, so a message box does not hold up the program the
    // file came from, which waits for the drop to end. Queued on the window, which this target
    // lives and ends with.
    QMetaObject::invokeMethod(
        parent(), [this, drop] { emit Dropped(drop); }, Qt::QueuedConnection);
}
