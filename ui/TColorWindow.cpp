/*
 * Builds a fixed-size top-level window whose constructor sets up the screen saver policy, the
 * frame helpers and the context menu, so a derived constructor can already add menu choices. Key
 * presses are first sorted into frame commands, and the rest go to QWidget. Screen saver calls
 * pass to the policy object, which keeps the state.
 */
#include "TColorWindow.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "FixedFrame.h"
#include "FrameAccessible.h"
#include "FrameColors.h"
#include "FrameKeys.h"
#include "ScreenSaverPolicy.h"
#include "TAboutDialog.h"

// CustomizeWindowHint drops the default title-bar hints, so the maximize button, not listed here,
// is not asked for. The policy is a child of this window and is deleted with it.
TColorWindow::TColorWindow(const QString& title, QSize clientSize, QDBusConnection bus)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      screenSaver_(new ScreenSaverPolicy(this, bus)) {
    setWindowTitle(title);
    setFixedSize(clientSize);
    new FixedFrame(this);
    ReadWindowsAsFrames();
    new FrameColors(this);
    CreateMenu();
}

bool TColorWindow::ScreenSaverAllowed() const {
    return screenSaver_->Allowed();
}

void TColorWindow::SetScreenSaverAllowed(bool allowed) {
    screenSaver_->SetAllowed(allowed);
}

void TColorWindow::ShowAbout() {
    TAboutDialog dialog(this);
    dialog.exec();
}

void TColorWindow::contextMenuEvent(QContextMenuEvent* event) {
    menu_->popup(event->globalPos());
}

void TColorWindow::keyPressEvent(QKeyEvent* event) {
    switch (FrameKeyOf(*event)) {
        case FrameKey::NextControl:
            // The call is virtual, so a derived window's override takes part in moving the focus.
            focusNextPrevChild(true);
            return;
        case FrameKey::PreviousControl:
            focusNextPrevChild(false);
            return;
        case FrameKey::OpenMenu:
            OpenMenuFromKeyboard(this);
            return;
        case FrameKey::None:
            break;
    }
    QWidget::keyPressEvent(event);
}

void TColorWindow::CreateMenu() {
    // The window manager owns the title-bar menu; this menu offers what the program can do.
    menu_ = new QMenu(this);
    menu_->addAction(tr("Minimize"), this, &QWidget::showMinimized);
    menu_->addSeparator();
    menu_->addAction(tr("Close"), this, &QWidget::close);
    menu_->addSeparator();
    about_ = menu_->addAction(tr("&About"), this, &TColorWindow::ShowAbout);
}

QAction* TColorWindow::AddMenuChoice(const QString& text) {
    auto* choice = new QAction(text, menu_);
    choice->setCheckable(true);
    // Inserting before about_ keeps About last: adding A, then B gives A, B, About.
    menu_->insertAction(about_, choice);
    return choice;
}
