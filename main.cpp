/*
 * A command line that AnswerCommandLine answers ends the program before any TFrontApp exists.
 */
#include "AnswerCommandLine.h"
#include "TFrontApp.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) {
        return *answered;
    }
    TFrontApp app(argc, argv);
    return app.Run();
}
