#include "TColorWindow.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "TAboutDialog.h"

TColorWindow::TColorWindow(const QString& title, QSize clientSize, QDBusConnection bus)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      inhibitor_(bus) {
    setWindowTitle(title);
    setFixedSize(clientSize);
    ApplyColors();
    CreateSystemMenu();
}

void TColorWindow::SetScreenSaverAllowed(bool allowed) {
    screenSaverAllowed_ = allowed;
    UpdateInhibit();
}

void TColorWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange) {
        UpdateInhibit();
    }
    QWidget::changeEvent(event);
}

// The screen saver's request went to the active window alone, so only that window could keep
// it off: in the background or minimized the screen saver may start.
void TColorWindow::UpdateInhibit() {
    inhibitor_.SetAllowed(screenSaverAllowed_ || !isActiveWindow() || isMinimized());
}

void TColorWindow::ShowAbout() {
    TAboutDialog dialog(this);
    dialog.exec();
}

void TColorWindow::contextMenuEvent(QContextMenuEvent* event) {
    sysMenu_->popup(event->globalPos());
}

void TColorWindow::ApplyColors() {
    // Edit fields and buttons take the background colour too, so nothing on the window is white.
    const QColor background(kBkColor);
    const QColor text(kTextColor);
    const QColor disabledText(128, 128, 128);
    QPalette colors = palette();
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button}) {
        colors.setColor(role, background);
    }
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colors.setColor(QPalette::Active, role, text);
        colors.setColor(QPalette::Inactive, role, text);
        colors.setColor(QPalette::Disabled, role, disabledText);
    }
    setPalette(colors);
    setAutoFillBackground(true);
}

void TColorWindow::CreateSystemMenu() {
    // The window manager owns the title-bar menu; this menu offers what the program can do.
    sysMenu_ = new QMenu(this);
    sysMenu_->addAction(tr("Minimize"), this, &QWidget::showMinimized);
    sysMenu_->addSeparator();
    sysMenu_->addAction(tr("Close"), this, &QWidget::close);
    sysMenu_->addSeparator();
    about_ = sysMenu_->addAction(tr("&About"), this, &TColorWindow::ShowAbout);
}

QAction* TColorWindow::AddMenuChoice(const QString& text) {
    auto* choice = new QAction(text, sysMenu_);
    choice->setCheckable(true);
    sysMenu_->insertAction(about_, choice);
    return choice;
}
