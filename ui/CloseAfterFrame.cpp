#include "CloseAfterFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

#include "AfterLastFrame.h"

CloseAfterFrame::CloseAfterFrame(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

namespace {

// A message box ends on a click of its own by closing itself, its answer taken; a close of it
// then would take the answer of Escape instead.
bool AnsweredBox(QWidget* window) {
    const auto* box = qobject_cast<QMessageBox*>(window);
    return box != nullptr && box->clickedButton() != nullptr;
}

}  // namespace

bool CloseAfterFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close) {
        return false;
    }
    auto* window = qobject_cast<QWidget*>(watched);
    // A popup (a list of completions) goes by Qt's own handling of popups.
    if (window == nullptr || !window->isWindow() || window->windowType() == Qt::Popup) {
        return false;
    }
    const QPointer<QWidget> closed = window;
    const bool answered = AnsweredBox(window);
    if (!AfterLastFrame(*window, [closed, answered] {
            if (closed && answered) {
                closed->hide();
            } else if (closed) {
                closed->close();
            }
        })) {
        return false;
    }
    event->ignore();
    return true;
}
