#include "FrameAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// Qt asks with each class of the object in turn, from the most derived one on, so a widget
// reaches "QWidget" only when no class between has an interface of its own.
QAccessibleInterface* FrameInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (className != QStringLiteral("QWidget") || widget == nullptr || !widget->isWindow()) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void ReadWindowsAsFrames() {
    // Qt keeps a factory installed twice only once.
    QAccessible::installFactory(FrameInterface);
}
