#pragma once
// The program's message boxes: caption "Ondrix", owned by the given window, run modally.

#include <QMessageBox>
#include <QString>

QMessageBox::StandardButton ShowMessageBox(QWidget* owner, const QString& text,
                                           QMessageBox::Icon icon = QMessageBox::NoIcon,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);
