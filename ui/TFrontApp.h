#pragma once
// The application: owns the Qt application object, the single-instance guard of this user and
// display, and the message loop, and creates the main window. The window deletes itself when it
// is closed.

#include <QApplication>

#include "SingleInstanceGuard.h"

class TMainWindow;

class TFrontApp {
  public:
    TFrontApp(int& argc, char** argv);
    // The exit status of the message loop.
    int Run();

  private:
    void InitMainWindow(const QString& input);
    int HandOverToPrimary(const QString& input);

    QApplication app_;
    SingleInstanceGuard guard_;
};
