#pragma once
// The frame window: its fixed frame, the grey look of itself and its controls (or the desktop's
// dark one), the right-click menu that stands in for the system menu and its keys, and the
// screen-saver permission, which holds the screen saver off only while this window is the
// active one. The controls are left to the derived window.

#include <QDBusConnection>
#include <QWidget>

#include "ScreenSaverInhibitor.h"

class QAction;
class QMenu;

class TColorWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr QRgb kBkColor = 0xFFC0C0C0;  // RGB(192, 192, 192)
    static constexpr QRgb kTextColor = 0xFF000000;

    TColorWindow(const QString& title, QSize clientSize, QDBusConnection bus);

    bool ScreenSaverAllowed() const { return screenSaverAllowed_; }
    // While False and the window is active and not minimized, the desktop's idle screen saver
    // is held off.
    void SetScreenSaverAllowed(bool allowed);

    virtual void ShowAbout();

  protected:
    // A checkable item of the right-click menu, placed before "About"; what it does is the
    // caller's.
    QAction* AddMenuChoice(const QString& text);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Follows the desktop's palette when it turns dark or light.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void UpdateInhibit();
    void OpenMenuFromKeyboard();
    void ApplyColors();
    void CreateSystemMenu();

    QMenu* sysMenu_ = nullptr;
    QAction* about_ = nullptr;
    ScreenSaverInhibitor inhibitor_;
    bool screenSaverAllowed_ = true;
};
