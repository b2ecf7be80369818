#include "TFrontApp.h"

int main(int argc, char* argv[]) {
    TFrontApp app(argc, argv);
    return app.Run();
}
