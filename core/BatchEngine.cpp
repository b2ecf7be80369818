#include "BatchEngine.h"

#include "EncoderContract.h"
#include "Mp3FrameCheck.h"
#include "SoundHeader.h"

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
    finished_.clear();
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
            Finish(state_.LastName);
        }
        if (!finished_.empty()) {
            host_.BatchEnded(finished_);
        }
        return;
    }
    if (!state_.LastName.empty()) {
        Finish(state_.LastName);
    }
    LaunchCurrentMatch();
    state_.Converting = true;
    state_.WaitTicks = 0;
    state_.LastName = state_.FindData.cFileName;
    services_.LfnFindNext(state_.FindData);
    searchExhausted_ = services_.DosFailed();
}

void BatchEngine::LaunchCurrentMatch() {
    launched_ = {};
    const CommandLine command = host_.CurrentCommandLine();
    const std::optional<PrioritySettings> settings = SettingsForPriority(host_.PriorityPosition());
    if (!settings || command.IsError()) {
        launched_.settled =
            command.IsError() ? FileResult::OptionNotNumeric : FileResult::EncoderFailed;
        return;
    }
    const std::string input = state_.InputDir + state_.FindData.cFileName;
    // The output is ours before the encoder starts: whatever stood at its name stays untouched.
    const CreateFailure failure = services_.LfnCreateNew(ProducedName(input));
    if (failure != CreateFailure::None) {
        launched_.settled = ResultOf(failure);
        return;
    }
    launched_.source = IdentityOf(input);
    launched_.encoder = command.Location();
    launched_.run = launcher_.Launch(MakeLaunchRequest(command, input, *settings));
    // The search took its snapshot of the folder at the start and already points past this
    // match.
    host_.EncoderLaunched(launched_.run, {state_.FindData.cFileName, state_.FindData.next,
                                          state_.FindData.matches.size()});
}

void BatchEngine::Finish(const std::string& name) {
    const FileResult result = FinishFile(name);
    state_.LastResult = result;
    finished_.push_back(
        {name, result, EncoderNotStarted(result) ? launched_.encoder : std::string()});
}

FileResult BatchEngine::FinishFile(const std::string& name) {
    if (launched_.settled) {
        return *launched_.settled;
    }
    const std::string produced = state_.InputDir + ProducedName(name);
    const RunOutcome outcome = launcher_.Outcome(launched_.run);
    if (outcome != RunOutcome::Succeeded) {
        // An encoder that never wrote leaves only the empty file made for it.
        if (outcome != RunOutcome::Running) {
            services_.LfnDeleteEmpty(produced);
        }
        return ResultOf(outcome);
    }
    // The encoder exits 0 also when the disk filled before its last frames.
    if (!IsWholeMp3File(produced)) {
        return FileResult::NotWholeMp3;
    }
    services_.LfnRename(produced, state_.InputDir + FinalName(ProducedName(name)));
    if (services_.DosFailed()) {
        return FileResult::FinalNameTaken;
    }
    return host_.ReplaceOriginalChecked() ? RemoveSource(name) : FileResult::Converted;
}

FileResult BatchEngine::RemoveSource(const std::string& name) {
    const std::string source = state_.InputDir + name;
    // Only the very file that was encoded may go, and only when it was sound to begin with.
    if (!launched_.source || IdentityOf(source) != launched_.source) {
        return FileResult::SourceChanged;
    }
    if (!StartsWithSoundHeader(source)) {
        return FileResult::NotAWav;
    }
    services_.LfnDelete(source);
    if (services_.DosFailed()) {
        host_.ShowEraseFailure(name);
        return FileResult::NotErased;
    }
    return FileResult::Converted;
}
