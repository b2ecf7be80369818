#pragma once
// The application: owns the Qt application object, the single-instance guard of this user and
// display, and the message loop, creates the main window, and tells it when the desktop session
// ends; on Wayland, each window's close waits for its last frame to be answered
// (CloseAfterFrame). The window deletes itself when it is closed.

#include <QApplication>
#include <QPointer>

#include "SingleInstanceGuard.h"

class TMainWindow;

class TFrontApp : public QObject {
  public:
    TFrontApp(int& argc, char** argv);
    // The exit status of the message loop.
    int Run();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void InitMainWindow(const QString& input);
    int HandOverToPrimary(const QString& input);

    QApplication app_;
    SingleInstanceGuard guard_;
    QStringList arguments_;
    QPointer<TMainWindow> window_;
    // The session manager asked the program to save; its logout then ends the program with a
    // quit.
    bool saveRequested_ = false;
};
