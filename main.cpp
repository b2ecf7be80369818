#include "AnswerCommandLine.h"
#include "BatchCommand.h"
#include "RunBatch.h"
#include "TFrontApp.h"

int main(int argc, char* argv[]) {
    // Decided before any window's object exists: the batch needs no display.
    if (IsBatchCommandLine(argc, argv)) {
        return RunBatch(argc, argv);
    }
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv)) {
        return *answered;
    }
    TFrontApp app(argc, argv);
    return app.Run();
}
