#include "TColorWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "FixedFrame.h"
#include "FrameAccessible.h"
#include "TAboutDialog.h"

namespace {

// A palette is dark when its text is lighter than its window.
bool IsDark(const QPalette& palette) {
    return palette.color(QPalette::WindowText).lightness() >
           palette.color(QPalette::Window).lightness();
}

// The colour a third of the way from `text` towards `background`: still plainly text (5.7:1 on
// the grey, about 6.5:1 on a dark window), but set apart from the enabled controls' text.
QColor DisabledText(const QColor& text, const QColor& background) {
    const auto mix = [](int from, int to) { return from + (to - from) / 3; };
    return QColor(mix(text.red(), background.red()), mix(text.green(), background.green()),
                  mix(text.blue(), background.blue()));
}

}  // namespace

TColorWindow::TColorWindow(const QString& title, QSize clientSize, QDBusConnection bus)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      inhibitor_(bus) {
    setWindowTitle(title);
    setFixedSize(clientSize);
    new FixedFrame(this);
    ReadWindowsAsFrames();
    ApplyColors();
    // A window with colours of its own hears of a new desktop palette only through the
    // application; the filter then sees every event of the program, and looks at that one alone.
    QApplication::instance()->installEventFilter(this);
    CreateSystemMenu();
}

bool TColorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        ApplyColors();
    }
    return QWidget::eventFilter(watched, event);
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

void TColorWindow::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        // Ctrl+Tab moves on as Tab does, as in the desktop's toolkits where a control takes Tab
        // for itself.
        focusNextPrevChild(event->key() == Qt::Key_Tab && !shift);
        return;
    }
    const bool menuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    if (menuKey || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        OpenMenuFromKeyboard();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The Menu key and Shift+F10 do what a right click does where the focus is: the control that has
// it is asked first, so a field offers its own menu and everything else the window's.
void TColorWindow::OpenMenuFromKeyboard() {
    QWidget* target = focusWidget() != nullptr ? focusWidget() : this;
    const QPoint at = target->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &menu);
}

void TColorWindow::ApplyColors() {
    // Edit fields and buttons take the background colour too, so nothing on the window is one
    // colour apart. The grey look is fixed; in a dark desktop palette the window follows that
    // palette's window and text colours instead, as the dialogs do.
    const QPalette desktop = QApplication::palette();
    const bool dark = IsDark(desktop);
    const QColor background = dark ? desktop.color(QPalette::Window) : QColor(kBkColor);
    const QColor text = dark ? desktop.color(QPalette::WindowText) : QColor(kTextColor);
    const QColor disabledText = DisabledText(text, background);
    QPalette colors = desktop;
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
