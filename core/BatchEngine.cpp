#include "BatchEngine.h"

#include <vector>

#include "EncoderContract.h"
#include "SoundHeader.h"

namespace {

// One at a time, the next file starts on the ninth tick without an encoder: a pause of 0.9 s.
constexpr std::uint8_t kPauseTicks = 9;

// What a verdict that keeps the output under its produced name says of it; nothing for a
// verdict that lets it take the final name.
std::optional<FileResult> Shortcoming(Verdict verdict) {
    switch (verdict) {
        case Verdict::NotWholeMp3:
            return FileResult::NotWholeMp3;
        case Verdict::Shorter:
            return FileResult::Mp3Shorter;
        case Verdict::Longer:
            return FileResult::Mp3Longer;
        case Verdict::LevelDiffers:
            return FileResult::LevelDiffers;
        case Verdict::SourceUnreadable:
            return FileResult::SourceUnreadable;
        case Verdict::Mp3Unreadable:
            return FileResult::Mp3Unreadable;
        case Verdict::SoundDiffers:
            return FileResult::SoundDiffers;
        case Verdict::HeaderDamaged:
            return FileResult::HeaderDamaged;
        case Verdict::Matches:
        case Verdict::HeaderDisagrees:
            break;
    }
    return std::nullopt;
}

// The results that a disk without room explains.
bool CutByTheDisk(FileResult result) {
    return result == FileResult::EncoderFailed || result == FileResult::NotWholeMp3 ||
           result == FileResult::Mp3Shorter || result == FileResult::Mp3Unreadable;
}

}  // namespace

BatchEngine::BatchEngine(LfnServices& services, EncoderLauncher& launcher, OutputJudge& judge,
                         BatchHost& host)
    : services_(services), launcher_(launcher), judge_(judge), host_(host) {}

void BatchEngine::BeginBatch(const std::string& inputText) {
    state_.InputDir = inputText;
    services_.LfnFindFirst(state_.InputDir, kSearchAttributes, state_.FindData);
    searchExhausted_ = services_.DosFailed();
    // A bare name is looked for in the current folder; "./" keeps a leading dash of such a
    // name from reading as an encoder option.
    const std::size_t slash = state_.InputDir.rfind('/');
    state_.InputDir = slash == std::string::npos ? "./" : state_.InputDir.substr(0, slash + 1);
    state_.LastName.clear();
    // Files still in flight from an earlier batch are left as their encoders leave them.
    DropInFlight();
    finished_.clear();
    interrupted_ = false;
    state_.Converting = true;
}

void BatchEngine::StopBatch() {
    state_.Converting = false;
    DropInFlight();
}

void BatchEngine::Interrupt() {
    if (!state_.Converting) {
        return;
    }
    interrupted_ = true;
    // A verdict still out would lead to a rename; it is no longer waited for, and an output
    // that waits to be judged is never sent.
    for (std::size_t i = 0; i < inFlight_.InFlight(); ++i) {
        InFlightFile& file = inFlight_[i];
        if (file.endTakenUp && !file.settled) {
            if (file.judgement != kNoJudgement) {
                judge_.Forget(file.judgement);
            }
            file.settled = FileResult::Stopped;
        }
    }
}

void BatchEngine::BatchStep() {
    // A step that waits for the user (the erase-failure box) keeps later steps out until it
    // has finished, so no file is finished twice and no new one starts meanwhile.
    if (!state_.Converting || inStep_) {
        return;
    }
    inStep_ = true;
    if (inFlight_.Jobs() == 1) {
        StepOneAtATime();
    } else {
        StepInParallel();
    }
    inStep_ = false;
}

void BatchEngine::RunOrVerdictEnded() {
    if (inFlight_.Jobs() > 1) {
        BatchStep();
    }
}

void BatchEngine::StepOneAtATime() {
    if (launcher_.EncoderRunning()) {
        return;
    }
    // The first tick without an encoder sends the output to be judged, so that the judgement
    // runs during the pause.
    TakeUpEndedRuns();
    JudgeAwaiting();
    // The count stops at the pause while a verdict is awaited, so that it cannot wrap.
    if (state_.WaitTicks < kPauseTicks) {
        ++state_.WaitTicks;
        if (state_.WaitTicks < kPauseTicks) {
            return;
        }
    }
    // A run the launcher still counts as running is taken as ended after the pause; what it
    // writes is left alone.
    for (std::size_t i = 0; i < inFlight_.InFlight(); ++i) {
        if (!inFlight_[i].endTakenUp) {
            inFlight_[i].settled = FileResult::EncoderFailed;
            inFlight_[i].endTakenUp = true;
        }
    }
    FinishReady();
    // A verdict still out holds the batch until a later tick; a batch stopped meanwhile ends.
    if (!inFlight_.Empty() || !state_.Converting) {
        return;
    }
    if (searchExhausted_ || interrupted_) {
        EndBatch();
        return;
    }
    LaunchCurrentMatch();
    state_.WaitTicks = 0;
}

void BatchEngine::StepInParallel() {
    // The launcher tells each run's end, so no pause is needed.
    TakeUpEndedRuns();
    SettleInFlight();
    // A file being judged has left its job: the next encoder starts beside its read-back.
    while (state_.Converting && !searchExhausted_ && !interrupted_ && inFlight_.HasRoom()) {
        LaunchCurrentMatch();
        // A file that was not launched frees its job at once.
        SettleInFlight();
    }
    if (state_.Converting && (searchExhausted_ || interrupted_) && inFlight_.Empty()) {
        EndBatch();
    }
}

void BatchEngine::EndBatch() {
    state_.Converting = false;
    if (finished_.empty()) {
        return;
    }
    std::vector<FinishedFile> files;
    for (const auto& [number, file] : finished_) {
        files.push_back(file);
    }
    host_.BatchEnded(files);
}

void BatchEngine::LaunchCurrentMatch() {
    InFlightFile file;
    // The search took its snapshot of the folder at the start and already points past this
    // match.
    file.place = {state_.FindData.cFileName, state_.FindData.next, state_.FindData.matches.size()};
    file.settled = Launch(file);
    file.endTakenUp = file.settled.has_value();
    if (!file.settled) {
        host_.EncoderLaunched(file.run, file.place);
    }
    inFlight_.Add(std::move(file));
    state_.LastName = state_.FindData.cFileName;
    services_.LfnFindNext(state_.FindData);
    searchExhausted_ = services_.DosFailed();
}

std::optional<FileResult> BatchEngine::Launch(InFlightFile& file) {
    const CommandLine command = host_.CurrentCommandLine();
    const std::optional<PrioritySettings> settings = SettingsForPriority(host_.PriorityPosition());
    if (!settings || command.IsError()) {
        return command.IsError() ? FileResult::OptionNotNumeric : FileResult::EncoderFailed;
    }
    const std::string input = state_.InputDir + file.place.name;
    file.source = IdentityOf(input);
    if (file.source && !file.source->regularFile) {
        return FileResult::NotRegularFile;
    }
    // An output that could never take its final name is not made, so that a second batch over
    // a folder another one has converted (or is converting) encodes none of its files again.
    const std::string produced = ProducedName(file.place.name);
    if (FinalName(produced) != produced &&
        services_.LfnNameTaken(state_.InputDir + FinalName(produced))) {
        return FileResult::FinalNameTaken;
    }
    // The output is ours before the encoder starts: whatever stood at its name stays untouched.
    const CreateFailure failure = services_.LfnCreateNew(state_.InputDir + produced);
    if (failure != CreateFailure::None) {
        return ResultOf(failure);
    }
    file.encoder = command.Location();
    file.run = launcher_.Launch(MakeLaunchRequest(command, input, *settings));
    return std::nullopt;
}

void BatchEngine::TakeUpEndedRuns() {
    for (std::size_t i = 0; i < inFlight_.InFlight(); ++i) {
        InFlightFile& file = inFlight_[i];
        if (!file.endTakenUp && launcher_.Outcome(file.run) != RunOutcome::Running) {
            TakeUpEnd(file);
        }
    }
}

void BatchEngine::TakeUpEnd(InFlightFile& file) {
    file.endTakenUp = true;
    const std::string produced = state_.InputDir + ProducedName(file.place.name);
    // An output still empty after its run would only block the next batch's run of its file.
    services_.LfnDeleteEmpty(produced);
    const bool emptyRemoved = !services_.DosFailed();
    file.noRoom = services_.LfnNoRoom(produced);
    const RunOutcome outcome = launcher_.Outcome(file.run);
    if (interrupted_) {
        file.settled = FileResult::Stopped;
    } else if (outcome != RunOutcome::Succeeded) {
        file.settled = ResultOf(outcome);
    } else if (emptyRemoved) {
        file.settled = FileResult::NotWholeMp3;
    }
    // Otherwise its output waits to be judged, so that no more read-backs run at once than
    // there are jobs.
}

void BatchEngine::JudgeAwaiting() {
    for (std::size_t i = 0; i < inFlight_.InFlight() && inFlight_.Judged() < inFlight_.Jobs();
         ++i) {
        InFlightFile& file = inFlight_[i];
        if (file.AwaitsJudgement()) {
            file.judgement = judge_.Judge(state_.InputDir + file.place.name,
                                          state_.InputDir + ProducedName(file.place.name));
        }
    }
}

// A verdict taken frees a read-back for an output that waits.
void BatchEngine::SettleInFlight() {
    do {
        JudgeAwaiting();
    } while (FinishReady());
}

bool BatchEngine::FinishReady() {
    bool finished = false;
    for (std::size_t i = 0; i < inFlight_.InFlight();) {
        if (!Ready(inFlight_[i])) {
            ++i;
            continue;
        }
        InFlightFile file = inFlight_.Take(i);
        Finish(file);
        finished = true;
    }
    return finished;
}

bool BatchEngine::Ready(const InFlightFile& file) const {
    return file.endTakenUp &&
           (file.settled || (file.judgement != kNoJudgement && judge_.Result(file.judgement)));
}

void BatchEngine::Finish(InFlightFile& file) {
    FileResult result = FinishFile(file);
    if (file.noRoom && CutByTheDisk(result)) {
        result = FileResult::DiskFull;
    }
    state_.LastResult = result;
    const FinishedFile& finished = finished_[file.place.number] = {
        file.place.name, result, EncoderNotStarted(result) ? file.encoder : std::string(),
        result == FileResult::SoundDiffers ? file.differsFrom : 0};
    host_.FileFinished(finished);
}

FileResult BatchEngine::FinishFile(InFlightFile& file) {
    if (file.settled) {
        return *file.settled;
    }
    const Judgement judgement = judge_.Result(file.judgement).value_or(Judgement());
    judge_.Forget(file.judgement);
    const Verdict verdict = judgement.verdict;
    file.differsFrom = judgement.differsFrom;
    // A verdict on another file than the one encoded says nothing of this output.
    if (!SourceUnchanged(file)) {
        return FileResult::SourceChanged;
    }
    // An output found wanting keeps the name the encoder gave it, so that nobody takes it for
    // a good result.
    if (const std::optional<FileResult> shortcoming = Shortcoming(verdict)) {
        return *shortcoming;
    }
    const std::string produced = ProducedName(file.place.name);
    // A source without extension already has its final name as the produced one.
    if (FinalName(produced) != produced) {
        services_.LfnRename(state_.InputDir + produced, state_.InputDir + FinalName(produced));
        if (services_.DosFailed()) {
            return FileResult::FinalNameTaken;
        }
    }
    // The MP3 holds all the sound, but a source whose header is wrong is kept for the user.
    if (verdict == Verdict::HeaderDisagrees) {
        return FileResult::HeaderDisagrees;
    }
    return host_.ReplaceOriginalChecked() ? RemoveSource(file) : FileResult::Converted;
}

FileResult BatchEngine::RemoveSource(const InFlightFile& file) {
    const std::string source = state_.InputDir + file.place.name;
    // Only the very file that was encoded may go, and only when it was sound to begin with.
    if (!SourceUnchanged(file)) {
        return FileResult::SourceChanged;
    }
    if (!StartsWithSoundHeader(source)) {
        return FileResult::NotASoundFile;
    }
    services_.LfnDelete(source);
    if (services_.DosFailed()) {
        host_.ShowEraseFailure(file.place.name);
        return FileResult::NotErased;
    }
    return FileResult::Converted;
}

bool BatchEngine::SourceUnchanged(const InFlightFile& file) const {
    return file.source && IdentityOf(state_.InputDir + file.place.name) == file.source;
}

void BatchEngine::DropInFlight() {
    for (std::size_t i = 0; i < inFlight_.InFlight(); ++i) {
        if (inFlight_[i].judgement != kNoJudgement) {
            judge_.Forget(inFlight_[i].judgement);
        }
    }
    inFlight_.Reset(jobs_);
}
