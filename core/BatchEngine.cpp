#include "BatchEngine.h"

#include "EncoderContract.h"

namespace {

constexpr std::uint8_t kGraceTicks = 8;

}  // namespace

BatchEngine::BatchEngine(LfnServices& services, EncoderLauncher& launcher, BatchHost& host)
    : services_(services), launcher_(launcher), host_(host) {}

void BatchEngine::BeginBatch(const std::string& inputText) {
    state_.InputDir = inputText;
    services_.LfnFindFirst(state_.InputDir, kSearchAttributes, state_.FindData);
    searchExhausted_ = services_.DosFailed();
    // A bare name is looked for in the current folder; "./" keeps a leading dash of such a
    // name from reading as an encoder option.
    const std::size_t slash = state_.InputDir.rfind('/');
    state_.InputDir = slash == std::string::npos ? "./" : state_.InputDir.substr(0, slash + 1);
    state_.LastName.clear();
    state_.Converting = true;
}

void BatchEngine::BatchStep() {
    // A step that waits for the user (the erase-failure box) keeps later ticks out until it
    // has finished, so no file is finished twice and the batch goes on afterwards.
    if (!state_.Converting || inStep_ || launcher_.EncoderRunning()) {
        return;
    }
    ++state_.WaitTicks;
    if (state_.WaitTicks <= kGraceTicks) {
        return;
    }
    inStep_ = true;
    Act();
    inStep_ = false;
}

void BatchEngine::Act() {
    if (searchExhausted_) {
        state_.Converting = false;
        if (!state_.LastName.empty()) {
            FinishFile(state_.LastName);
        }
        return;
    }
    if (!state_.LastName.empty()) {
        FinishFile(state_.LastName);
    }
    LaunchCurrentMatch();
    state_.Converting = true;
    state_.WaitTicks = 0;
    state_.LastName = state_.FindData.cFileName;
    services_.LfnFindNext(state_.FindData);
    searchExhausted_ = services_.DosFailed();
}

void BatchEngine::LaunchCurrentMatch() {
    lastRun_ = kNoRun;
    const CommandLine command = host_.CurrentCommandLine();
    const std::optional<PrioritySettings> settings = SettingsForPriority(host_.PriorityPosition());
    if (!settings || command.IsError()) {
        return;
    }
    const std::string input = state_.InputDir + state_.FindData.cFileName;
    lastRun_ = launcher_.Launch(MakeLaunchRequest(command, input, *settings));
}

void BatchEngine::FinishFile(const std::string& name) {
    // Only a run that ended well has an output worth keeping and a source that may go.
    if (launcher_.Outcome(lastRun_) != RunOutcome::Succeeded) {
        return;
    }
    const std::string produced = ProducedName(name);
    services_.LfnRename(state_.InputDir + produced, state_.InputDir + FinalName(produced));
    if (services_.DosFailed() || !host_.ReplaceOriginalChecked()) {
        return;
    }
    services_.LfnDelete(state_.InputDir + name);
    if (services_.DosFailed()) {
        host_.ShowEraseFailure(name + " can not be erased");
    }
}
