#pragma once
// The application: owns the Qt application object and runs the message loop.

#include <QApplication>

class TFrontApp {
  public:
    TFrontApp(int& argc, char** argv);
    int Run();

  private:
    QApplication app_;
};
