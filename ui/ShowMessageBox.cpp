#include "ShowMessageBox.h"

#include "FixedFrame.h"

QMessageBox::StandardButton ShowMessageBox(QWidget* owner, const QString& text,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QStringLiteral("Ondrix"), text, buttons, owner);
    new FixedFrame(&box);
    // The nested loop of exec() keeps the window's timer ticking while the box is open.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
