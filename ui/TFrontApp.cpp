#include "TFrontApp.h"

#include <QWidget>

TFrontApp::TFrontApp(int& argc, char** argv) : app_(argc, argv) {}

int TFrontApp::Run() {
    QWidget window;
    window.setWindowTitle("Ondrix");
    window.show();
    return app_.exec();
}
