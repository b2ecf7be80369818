#include "FrameColors.h"

#include <QApplication>
#include <QWidget>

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

FrameColors::FrameColors(QWidget* window) : QObject(window), window_(window) {
    Apply();
    // A window with colours of its own hears of a new desktop palette only through the
    // application; the filter then sees every event of the program, and looks at that one alone.
    QApplication::instance()->installEventFilter(this);
}

bool FrameColors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        Apply();
    }
    return QObject::eventFilter(watched, event);
}

void FrameColors::Apply() {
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
    window_->setPalette(colors);
    window_->setAutoFillBackground(true);
}
