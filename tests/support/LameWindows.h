#pragma once
// The encoder windows open at the moment, found by their title as a user finds them, and the
// rows of a parallel batch's window that show a file in flight.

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

// A row leaves the window's list (is hidden) once its file's encoder has ended.
inline QList<QWidget*> BatchRowsInFlight() {
    QList<QWidget*> found;
    for (QWidget* window : LameWindows()) {
        for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("BatchRow"))) {
            if (!row->isHidden()) {
                found << row;
            }
        }
    }
    return found;
}

// The files shown in flight, one window a file or a row each in a parallel batch's window.
inline qsizetype FilesShown() {
    qsizetype windowsOfOneFile = 0;
    for (QWidget* window : LameWindows()) {
        windowsOfOneFile +=
            window->findChildren<QWidget*>(QStringLiteral("BatchRow")).isEmpty() ? 1 : 0;
    }
    return windowsOfOneFile + BatchRowsInFlight().size();
}
