#pragma once
// The application: owns the Qt application object, the single-instance guard and the message
// loop, and creates the main window. The window deletes itself when it is closed.

#include <QApplication>
#include <memory>

#include "SingleInstanceGuard.h"

class TMainWindow;

class TFrontApp {
  public:
    TFrontApp(int& argc, char** argv);
    int Run();

  private:
    void InitMainWindow();
    int HandOverToPrimary();

    int& argc_;
    char** argv_;
    // Declared before the guard, so the guard's socket closes while the event loop still exists.
    std::unique_ptr<QCoreApplication> app_;
    SingleInstanceGuard guard_;
};
