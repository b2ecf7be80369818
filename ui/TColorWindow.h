#pragma once
// The frame window: a fixed-size top-level window with the program's look and a right-click menu
// of what the program can do (the window manager keeps the title bar's own menu), read by a
// screen reader as a frame, with the about box. Its look is FrameColors', its keys FrameKeys',
// the screen saver ScreenSaverPolicy's; the controls are left to the derived window.

#include <QDBusConnection>
#include <QWidget>

class QAction;
class QMenu;
class ScreenSaverPolicy;

class TColorWindow : public QWidget {
    Q_OBJECT

  public:
    TColorWindow(const QString& title, QSize clientSize, QDBusConnection bus);

    bool ScreenSaverAllowed() const;
    // While False and the window is active and not minimized, the desktop's idle screen saver
    // is held off.
    void SetScreenSaverAllowed(bool allowed);

    virtual void ShowAbout();

  protected:
    // A checkable item of the right-click menu, placed before "About"; what it does is the
    // caller's.
    QAction* AddMenuChoice(const QString& text);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateMenu();

    QMenu* menu_ = nullptr;
    QAction* about_ = nullptr;
    ScreenSaverPolicy* screenSaver_ = nullptr;
};
