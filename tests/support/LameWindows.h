#pragma once
// The encoder windows open at the moment, found by their title as a user finds them.

#include <QApplication>
#include <QList>
#include <QWidget>

inline QList<QWidget*> LameWindows() {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == QStringLiteral("LAME")) {
            found << widget;
        }
    }
    return found;
}
