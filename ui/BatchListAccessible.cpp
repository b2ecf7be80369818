#include "BatchListAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

const char* const kListProperty = "ondrixListOfRows";

// Qt asks with each class of the object in turn, from the most derived one on.
QAccessibleInterface* ListInterface(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    if (className == QStringLiteral("BatchRow")) {
        return new QAccessibleWidget(widget, QAccessible::ListItem);
    }
    if (className == QStringLiteral("QWidget") && widget->property(kListProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::List);
    }
    return nullptr;
}

}  // namespace

void ReadAsListOfRows(QWidget& list) {
    list.setProperty(kListProperty, true);
    // Qt keeps a factory installed twice only once.
    QAccessible::installFactory(ListInterface);
}
