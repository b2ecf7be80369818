#include "Conversion.h"

Conversion::Conversion(BatchHost& frontEnd, QDBusConnection bus) : Conversion(frontEnd) {
    reporter_.emplace(bus);
}

Conversion::Conversion(BatchHost& frontEnd)
    : frontEnd_(frontEnd), engine_(files_, launcher_, judge_, *this) {
    // Queued, so that the step runs after the launcher or the judge has dealt with the end.
    connect(
        &launcher_, &ProcessLauncher::RunEnded, this, [this] { engine_.RunOrVerdictEnded(); },
        Qt::QueuedConnection);
    connect(
        &judge_, &ReadBackJudge::VerdictReady, this, [this] { engine_.RunOrVerdictEnded(); },
        Qt::QueuedConnection);
}

void Conversion::Start(const std::string& inputText) {
    engine_.BeginBatch(inputText);
    // With several jobs every one is free now; the first files need not wait for a tick. One
    // at a time keeps to its ticks.
    if (engine_.Jobs() > 1) {
        engine_.BatchStep();
    }
}

CommandLine Conversion::CurrentCommandLine() const {
    return frontEnd_.CurrentCommandLine();
}

bool Conversion::ReplaceOriginalChecked() const {
    return frontEnd_.ReplaceOriginalChecked();
}

int Conversion::PriorityPosition() const {
    return frontEnd_.PriorityPosition();
}

void Conversion::ShowEraseFailure(const std::string& name) {
    frontEnd_.ShowEraseFailure(name);
}

void Conversion::EncoderLaunched(RunId run, const BatchPlace& place) {
    frontEnd_.EncoderLaunched(run, place);
}

void Conversion::FileFinished(const FinishedFile& file) {
    frontEnd_.FileFinished(file);
}

void Conversion::BatchEnded(const std::vector<FinishedFile>& files) {
    if (reporter_) {
        reporter_->Report(files);
    }
    frontEnd_.BatchEnded(files);
}
