/*
 * Checks how a batch engine takes the files matching a pattern through launch, judgement, renaming
 * and erasing, on real files but with fake encoder runs and verdicts. A test begins a batch and
 * then drives the engine by hand, with ticks or with calls that tell it a run or a verdict has
 * ended. The fake launcher writes the output at launch, the test decides how the run ends, and the
 * host records what the engine reports. Tables of cases cover the pause between launches, several
 * jobs at once and the fate of a single file; separate tests cover stopping, interrupting and
 * beginning anew.
 */
#include "BatchEngine.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <tuple>

#include "EncoderContract.h"
#include "TempDir.h"
#include "TestBatchHost.h"
#include "TestJudge.h"
#include "TmpfsMount.h"

// Failure messages show the kinds by number, in the order FileResult lists them.
void PrintTo(const FinishedFile& file, std::ostream* out) {
    *out << file.name << " (" << static_cast<int>(file.result) << ")";
    // The tests below expect a name here only for an encoder that could not be started, so the
    // other results print without one.
    if (!file.encoder.empty()) {
        *out << " by " << file.encoder;
    }
}

namespace {

// The start of a WAV file: enough for the engine to take the source for sound.
const std::string kWavHeader("RIFF\0\0\0\0WAVEfmt ", 16);

// One MPEG1 layer III frame (128 kbit/s, 44.1 kHz, 417 bytes) carrying `text` as its data: a
// whole MP3 to the engine's check, and it tells which input it was made from.
std::string FakeMp3(const std::string& text) {
    // 144 * 128000 / 44100 is 417.96, and a frame without a padding byte takes the whole part,
    // 417.
    constexpr std::size_t kFrameBytes = 417;
    constexpr std::size_t kSideInfoBytes = 32;
    std::string frame = "\xFF\xFB\x90\x00" + std::string(kSideInfoBytes, '\0') + text;
    // Zeros fill the frame to its full length. A text too long for the frame would be cut here, so
    // two long paths that differ only at their end could give equal frames.
    frame.resize(kFrameBytes, '\0');
    return frame;
}

// Stands in for the encoder processes, so that a test decides when an encoder runs and how its
// run ends. A successful run writes the output the real encoder would write; `whileEncoding`
// then does what else should happen during the run. With `holdRuns` a run goes on until the
// test ends it.
class FakeLauncher : public EncoderLauncher {
  public:
    // Records the request, fixes the outcome, writes the output and runs the hook, all before the
    // engine gets the run's id back. To the engine, whatever the hook does has therefore happened
    // during the run.
    RunId Launch(const LaunchRequest& request) override {
        requests.push_back(request);
        // The request is stored first, so ids start at 1 and run n belongs to requests[n - 1].
        // InputOf relies on this, and so do the tests that set outcomes[1].
        const RunId id = requests.size();
        // The outcome is fixed at launch. Changing nextOutcome later touches only the launches to
        // come; a run already launched is changed through `outcomes`.
        outcomes[id] = holdRuns ? RunOutcome::Running : nextOutcome;
        // This looks at nextOutcome and not at the stored outcome, so a held run too has its whole
        // output on disk from the start. With any other nextOutcome nothing is written, as with an
        // encoder that failed before its first byte.
        if (nextOutcome == RunOutcome::Succeeded) {
            // The last argument is the output and the one before it the input. The input's path
            // goes into the frame, so a test can tell which source an output came from.
            std::ofstream(request.arguments.back(), std::ios::binary)
                << FakeMp3(request.arguments.end()[-2]);
        }
        // Runs after the output is written and closed, so that the hook can cut, empty or replace
        // it.
        if (whileEncoding) {
            whileEncoding(request.arguments.back());
        }
        return id;
    }
    // Two independent sources: `running`, which the tick scripts set by hand, and the held runs,
    // as long as heldRunsSeen lets them be noticed.
    bool EncoderRunning() const override {
        return running || (heldRunsSeen && !RunningRuns().empty());
    }
    // A run id that was not given out here counts as failed, so a mixed-up id shows as a failure
    // and not as a conversion.
    RunOutcome Outcome(RunId run) const override {
        const auto found = outcomes.find(run);
        return found == outcomes.end() ? RunOutcome::Failed : found->second;
    }

    // The held runs, oldest first.
    std::vector<RunId> RunningRuns() const {
        // The map is ordered by run id and ids grow with each launch, so walking through it gives
        // the order of launching.
        std::vector<RunId> runs;
        for (const auto& [run, outcome] : outcomes) {
            if (outcome == RunOutcome::Running) {
                runs.push_back(run);
            }
        }
        return runs;
    }
    // The file name alone, without its folder, so that it can be compared with the names a test
    // row lists. The id must be one that Launch returned: 0 would read before the first request.
    std::string InputOf(RunId run) const {
        return std::filesystem::path(requests[run - 1].arguments.end()[-2]).filename();
    }

    std::vector<LaunchRequest> requests;
    std::map<RunId, RunOutcome> outcomes;
    // What the next launched run ends with, unless holdRuns keeps it going.
    RunOutcome nextOutcome = RunOutcome::Succeeded;
    // Called with the output's path inside each Launch, whatever the outcome; left empty, nothing
    // extra happens.
    std::function<void(const std::string& output)> whileEncoding;
    // Makes EncoderRunning say yes without any run being held. It does not change a run's outcome.
    bool running = false;
    // Read at launch only: switching it on leaves runs launched earlier with the outcome they had.
    bool holdRuns = false;
    // False: EncoderRunning misses the held runs, as it missed an encoder whose window had not
    // appeared yet.
    bool heldRunsSeen = true;
};

// Holds one engine with its collaborators and the helpers that drive it. Each test gets a fresh
// fixture, so the pause before the first launch starts from the beginning each time.
class BatchEngineTest : public testing::Test {
  protected:
    // Each file holds the WAV start followed by its own name, so the contents differ and a
    // mixed-up file shows when the folder is compared.
    void AddFiles(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            dir_.Write(name, kWavHeader + name);
        }
    }
    void Tick(int count) {
        for (int tick = 0; tick < count; ++tick) {
            engine_.BatchStep();
        }
    }
    // Ticks until `count` launches have happened or the batch has ended.
    void TickUntilLaunches(std::size_t count) {
        // `count` is the total since the fixture was made, not a number of further launches. The
        // limit of 100 ticks makes a stuck engine fail the assertions that follow instead of
        // looping forever; at nine ticks a file it is enough for about eleven files.
        for (int tick = 0; tick < 100 && launcher_.requests.size() < count; ++tick) {
            engine_.BatchStep();
        }
    }
    void TickUntilIdle() {
        // Bounded for the same reason as above. A caller has to check the result, since the loop
        // also ends when the ticks run out.
        for (int tick = 0; tick < 100 && engine_.State().Converting; ++tick) {
            engine_.BatchStep();
        }
    }
    std::vector<std::string> LaunchedInputs() const {
        std::vector<std::string> inputs;
        for (const LaunchRequest& request : launcher_.requests) {
            // The input is the argument before the last, with its folder as the engine passed it.
            inputs.push_back(request.arguments.end()[-2]);
        }
        return inputs;
    }

    // The engine is declared last because it is built from references to the others: they exist
    // before it and are destroyed after it.
    TempDir dir_;
    LfnServices services_;
    FakeLauncher launcher_;
    TestJudge judge_;
    TestBatchHost host_;
    BatchEngine engine_{services_, launcher_, judge_, host_};
};

// One character a tick: '.' no encoder runs, 'r' an encoder runs, 'B' begins a batch over
// the test folder (no tick), 'x' takes the MP3s made so far away (no tick), so that a later batch
// over the folder encodes its files again. The row lists the ticks (counted from 1) on which a
// launch happens. A script with 'v' holds the verdicts back until each 'v' (no tick) gives them;
// its row may list the ticks on which an output was sent to be judged.
struct TickCase {
    // Serves as the test's name as well, so it may hold only letters, digits and underscores and
    // must be unique in its table.
    const char* label;
    const char* script;
    std::vector<int> launchTicks;
    // Left out, the ticks of judging are not checked; an empty list would instead demand that
    // there are none.
    std::optional<std::vector<int>> judgedTicks = std::nullopt;
};

// GoogleTest finds this by overload and shows the label in its messages; without it the row would
// be printed as raw bytes.
void PrintTo(const TickCase& c, std::ostream* out) {
    *out << c.label;
}

// Plays the rows with the default of one job, where the pause is counted in ticks.
class BatchTickTest : public BatchEngineTest, public testing::WithParamInterface<TickCase> {};

// Plays the script one character at a time and notes the ticks on which the number of launches or
// judgements grew. In the plain case the first launch comes on tick 8 and the next on tick 17,
// after nine more ticks without an encoder.
TEST_P(BatchTickTest, LaunchesOnExpectedTicks) {
    AddFiles({"1.wav", "2.wav", "3.wav"});
    const std::string script = GetParam().script;
    // Holding is decided for the whole script. Without a 'v' the verdicts must come at once, or
    // the batch would wait for an answer nobody gives.
    judge_.holdAnswers = script.find('v') != std::string::npos;
    std::vector<int> launchTicks;
    std::vector<int> judgedTicks;
    int tick = 0;
    for (const char c : script) {
        if (c == 'B') {
            // Beginning a batch is not a tick, so the tick count stays as it is and the next
            // character is still tick + 1.
            engine_.BeginBatch(dir_.File("*.WAV"));
            continue;
        }
        if (c == 'v') {
            judge_.AnswerAll();
            continue;
        }
        if (c == 'x') {
            for (const char* name : {"1.mp3", "2.mp3", "3.mp3"}) {
                // The sources stay, as these rows do not replace originals. Left in place, the
                // MP3s would hold the final names and the second batch would launch nothing.
                std::filesystem::remove(dir_.File(name));
            }
            continue;
        }
        // Set before the step, because the engine asks during the step whether an encoder runs.
        // Every tick sets it anew, so an 'r' lasts for one tick only.
        launcher_.running = c == 'r';
        // The counts before the step are compared with those after it. A tick is listed once
        // however many launches it made.
        const std::size_t launches = launcher_.requests.size();
        const std::size_t judged = judge_.asked.size();
        engine_.BatchStep();
        ++tick;
        if (launcher_.requests.size() > launches) {
            launchTicks.push_back(tick);
        }
        if (judge_.asked.size() > judged) {
            judgedTicks.push_back(tick);
        }
    }
    EXPECT_EQ(launchTicks, GetParam().launchTicks);
    if (GetParam().judgedTicks) {
        EXPECT_EQ(judgedTicks, *GetParam().judgedTicks);
    }
}

// The numbers follow from counting ticks without an encoder. In "...rrrr......" after the launch
// on tick 8, ticks 9 to 11 count, 12 to 15 do not, and 16 to 21 bring the count to nine: launch on
// 21. With the verdict held, ticks 9 to 33 pass without a launch and tick 34, the first after 'v',
// launches.
INSTANTIATE_TEST_SUITE_P(Rules, BatchTickTest,
                         testing::Values(TickCase{"FirstBatchActsOnEighthTick", "B........", {8}},
                                         TickCase{"NinthIdleTickAfterLaunchActs",
                                                  "B........"
                                                  ".........",
                                                  {8, 17}},
                                         TickCase{"RunningTicksNeitherCountNorReset",
                                                  "B........"
                                                  "...rrrr......",
                                                  {8, 21}},
                                         TickCase{"TicksBeforeEncoderAppearsCount",
                                                  "B........"
                                                  "..rrr.......",
                                                  {8, 20}},
                                         TickCase{"BatchAfterEndedBatchActsOnFirstTick",
                                                  "B........"
                                                  "........."
                                                  "........."
                                                  "........."
                                                  "xB.",
                                                  {8, 17, 26, 36}},
                                         // Tick 17 acts on 1.wav, whose unfinished output
                                         // stands at its produced name: it is passed over.
                                         TickCase{"BatchBegunWhileWaitingKeepsItsCount",
                                                  "B........"
                                                  "....B....."
                                                  ".........",
                                                  {8, 26}},
                                         TickCase{"NothingHappensWithoutBatch", "..........", {}},
                                         // The judgement runs during the pause.
                                         TickCase{"VerdictWithinTheGraceAddsNoDelay",
                                                  "B........"
                                                  "...v......",
                                                  {8, 17},
                                                  {{9}}},
                                         TickCase{"JudgedOnFirstTickWithoutEncoder",
                                                  "B........"
                                                  "rrr...v......",
                                                  {8, 20},
                                                  {{12}}},
                                         // Each tick tries again, and nothing more is launched.
                                         TickCase{"PendingVerdictHoldsTheStep",
                                                  "B........"
                                                  "........................."
                                                  "v.",
                                                  {8, 34},
                                                  {{9}}}),
                         [](const auto& row) { return std::string(row.param.label); });

void Write(const TempDir& dir, const std::string& name, const std::string& content) {
    dir.Write(name, content);
}

// A batch over the files a.wav to g.wav with `jobs` jobs and "replace original" on, whose
// runs go on until the script ends them. One character an event: '.' a tick, 'o' or 'n' ends
// the oldest or newest run, 'v' gives the verdicts held back (a script with 'v' holds them); each
// of these three is followed by the engine's call for a run's end. `launched` has, per event,
// the number of runs launched so far. The files named in `failing` end with a failed run, and
// the erase-failure box of `locked` ends the oldest run and ticks while it is open. With
// `jobsLater`, Jobs changes to it after the first event, as the menu item changes it mid-batch.
struct JobsCase {
    const char* label;
    std::size_t jobs;
    const char* script;
    const char* launched;
    std::vector<FinishedFile> summary;
    // Changes the folder after the seven files are written and before the batch begins, so the
    // search sees the change.
    std::function<void(const TempDir&)> before = {};
    std::vector<std::string> failing = {};
    // The file made immutable, so that erasing it fails. Null means that no file is locked and no
    // box is expected.
    const char* locked = nullptr;
    // The number of jobs the running batch must not take over; the limits are still checked
    // against `jobs`.
    std::optional<std::size_t> jobsLater = std::nullopt;
};

void PrintTo(const JobsCase& c, std::ostream* out) {
    *out << c.label;
}

// Each letter names one file: "ab" gives a.wav and b.wav, both converted, in the order of the
// letters.
std::vector<FinishedFile> AllConverted(const char* names) {
    std::vector<FinishedFile> files;
    for (const char* name = names; *name != '\0'; ++name) {
        files.push_back({std::string(1, *name) + ".wav", FileResult::Converted});
    }
    return files;
}

// Plays scripts in which runs go on until an event ends them, so that the order in which they end
// can differ from the order in which they began.
class BatchJobsTest : public BatchEngineTest, public testing::WithParamInterface<JobsCase> {
  protected:
    // Only sets the outcome the launcher will report; the engine learns of it at its next step or
    // call. The script must not end a run when none is held, which the assertion catches.
    void EndRun(bool oldest) {
        const std::vector<RunId> runs = launcher_.RunningRuns();
        ASSERT_FALSE(runs.empty());
        const RunId run = oldest ? runs.front() : runs.back();
        const std::vector<std::string>& failing = GetParam().failing;
        // Whether a run fails hangs on its input file and not on its id, since the ids depend on
        // which files were passed over.
        const bool fails =
            std::find(failing.begin(), failing.end(), launcher_.InputOf(run)) != failing.end();
        launcher_.outcomes[run] = fails ? RunOutcome::Failed : RunOutcome::Succeeded;
    }
    void Play(char event) {
        if (event == '.') {
            engine_.BatchStep();
            return;
        }
        if (event == 'v') {
            judge_.AnswerAll();
        } else {
            EndRun(event == 'o');
        }
        // Verdicts and run ends reach the engine through the same call, and it finds out for
        // itself what has changed. A '.' has returned before this, so a tick is not followed by
        // the call.
        engine_.RunOrVerdictEnded();
    }
    // No more encoders at once than jobs, nor more read-backs: every judgement asked for and
    // not yet read back counts.
    void ExpectJobsKept() {
        // The runs held now are exactly the encoders at work, because this test holds every run it
        // launches.
        EXPECT_LE(launcher_.RunningRuns().size(), GetParam().jobs);
        // A judgement is in `asked` from the request on and in `forgotten` once it is let go, so
        // the difference is the number still out.
        EXPECT_LE(judge_.asked.size() - judge_.forgotten.size(), GetParam().jobs);
    }
};

// Plays one script and checks the limits after every event, then the launches, the order of the
// report and what is left of the sources. The report must follow the batch's order even where runs
// ended in another.
TEST_P(BatchJobsTest, LaunchesAsJobsFreeUpAndFinishesEachFileOnce) {
    const JobsCase& c = GetParam();
    AddFiles({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav", "g.wav"});
    if (c.before) {
        c.before(dir_);
    }
    // Declared in the test's body, so the lock is destroyed before the fixture's folder is cleaned
    // up.
    std::optional<ImmutableFile> locked;
    if (c.locked) {
        locked.emplace(dir_.File(c.locked));
        if (!locked->IsSet()) {
            GTEST_SKIP() << "the immutable flag needs root on a file system that has it";
        }
        // Runs inside the engine's own call, while it shows the erase-failure box. Ending a run
        // and ticking from here shows that the engine bears being entered again without starting a
        // file.
        host_.whileBoxIsOpen = [this] {
            const std::size_t launches = launcher_.requests.size();
            const std::size_t running = launcher_.RunningRuns().size();
            Play('o');
            Play('.');
            EXPECT_EQ(launcher_.requests.size(), launches)
                << "a file started while the box was open";
            // One run was ended above and no new one was started, so exactly one fewer is held.
            EXPECT_EQ(launcher_.RunningRuns().size(), running - 1) << "the others go on";
        };
    }
    const std::string script = c.script;
    judge_.holdAnswers = script.find('v') != std::string::npos;
    // From here on a launched run stays running until EndRun sets its outcome, although its output
    // is already written.
    launcher_.holdRuns = true;
    host_.replaceOriginal = true;
    engine_.SetJobs(c.jobs);
    engine_.BeginBatch(dir_.File("*.wav"));
    std::string launched;
    for (const char event : script) {
        Play(event);
        // `launched` is still empty only during the first event, because it grows at the end of
        // each round. The change therefore comes after the first event's launches.
        if (c.jobsLater && launched.empty()) {
            engine_.SetJobs(*c.jobsLater);
        }
        ExpectJobsKept();
        launched += std::to_string(launcher_.requests.size());
    }

    EXPECT_EQ(launched, c.launched);
    EXPECT_FALSE(engine_.State().Converting);
    // One list inside the outer list: the batch must have ended exactly once, with its files in
    // this order.
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{c.summary});
    for (const FinishedFile& file : c.summary) {
        const std::string name = file.name.substr(0, 1);
        // With "replace original" on, a source is gone exactly when its result is Converted. This
        // also covers d.wav in the last row, where a folder stands at that name and must still be
        // there.
        EXPECT_EQ(Exists(dir_.File(file.name)), file.result != FileResult::Converted) << name;
    }
    // Each judgement asked for must be let go again, or a long batch would pile up finished ones.
    EXPECT_EQ(judge_.forgotten.size(), judge_.asked.size());
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, BatchJobsTest,
    testing::Values(
        // A run's end does not count as a tick: nine ticks without an encoder still act.
        JobsCase{"OneJobKeepsToTheTicks", 1,
                 "........o.........o.........o.........o.........o.........o.........o......."
                 "..",
                 "0000000111111111122222222223333333333444444444455555555556666666666777777777"
                 "77",
                 AllConverted("abcdefg")},
        // Runs that end last first still come in the batch's order.
        JobsCase{"ThreeJobsOverSevenFiles", 3, ".nnooooo", "34567777", AllConverted("abcdefg")},
        // A batch keeps the jobs it began with; the next one takes the new number.
        JobsCase{"OnePlaceKeepsToTheTicksWhenJobsRise",
                 1,
                 "........o.........o.........o.........o.........o.........o.........o......."
                 "..",
                 "0000000111111111122222222223333333333444444444455555555556666666666777777777"
                 "77",
                 AllConverted("abcdefg"),
                 {},
                 {},
                 nullptr,
                 7},
        JobsCase{"ThreePlacesStayWhenJobsFall",
                 3,
                 ".nnooooo",
                 "34567777",
                 AllConverted("abcdefg"),
                 {},
                 {},
                 nullptr,
                 1},
        JobsCase{"SevenJobsTakeTheWholeBatchAtOnce", 7, ".nnnnnnn", "77777777",
                 AllConverted("abcdefg")},
        // An ended run frees its job while its output is judged, so the next file starts at
        // once. With as many read-backs running as jobs, the next output waits for one of them
        // to end and holds its job meanwhile: after f, three are judged and three wait, and no
        // encoder runs until verdicts come.
        JobsCase{"ReadBacksGoOnBesideTheNextEncodersAsManyAsJobs", 3, ".oooooovovv", "34566667777",
                 AllConverted("abcdefg")},
        // Verdicts that arrive together finish their files in that step, the last ones included:
        // no later launch steps past a file left over, and the batch ends there.
        JobsCase{"VerdictsArrivingTogetherAreAllFinishedInTheirStep", 7, ".ooooooov", "777777777",
                 AllConverted("abcdefg")},
        JobsCase{"FailureSkippedFilesAndEraseBoxInTheMiddle",
                 3,
                 ".ooo.o",
                 "345555",
                 {{"a.wav", FileResult::Converted},
                  {"b.wav", FileResult::EncoderFailed},
                  {"c.wav", FileResult::ProducedNameTaken},
                  {"d.wav", FileResult::NotRegularFile},
                  {"e.wav", FileResult::NotErased},
                  {"f.wav", FileResult::Converted},
                  {"g.wav", FileResult::Converted}},
                 [](const TempDir& d) {
                     // The first tick launches a, b and e, as c's produced name is taken and d is
                     // a folder: 3. The end of a makes room for f: 4. The end of b, a failure,
                     // makes room for g: 5. The end of e opens the box, in which f ends and a tick
                     // passes. The tick after it and the end of g launch nothing more, so the row
                     // stays at 5.
                     Write(d, "c.wav.mp3", "earlier result");
                     std::filesystem::remove(d.File("d.wav"));
                     std::filesystem::create_directory(d.File("d.wav"));
                 },
                 {"b.wav"},
                 "e.wav"}),
    [](const auto& row) { return std::string(row.param.label); });

// The pattern matches both cases of the extension and leaves notes.txt out, and the name order
// decides, not the order in which the files were written.
TEST_F(BatchEngineTest, ConvertsEachMatchInOrderAndRenamesBeforeNextLaunch) {
    AddFiles({"b.WAV", "a.wav", "notes.txt"});
    engine_.BeginBatch(dir_.File("*.WAV"));
    TickUntilLaunches(1);
    // The output exists by now, but under its produced name a.wav.mp3; the final name appears only
    // once the file is finished.
    EXPECT_FALSE(Exists(dir_.File("a.mp3")));
    TickUntilLaunches(2);
    // When the second launch has happened the first file must already be renamed, so at any time
    // only the current file carries its produced name.
    EXPECT_TRUE(Exists(dir_.File("a.mp3")));
    EXPECT_FALSE(Exists(dir_.File("b.mp3")));
    TickUntilIdle();

    EXPECT_EQ(LaunchedInputs(), (std::vector<std::string>{dir_.File("a.wav"), dir_.File("b.WAV")}));
    // The frame carries the path it was made from, so this would also catch two outputs renamed
    // the wrong way round.
    EXPECT_EQ(ReadFile(dir_.File("a.mp3")), FakeMp3(dir_.File("a.wav")));
    EXPECT_EQ(ReadFile(dir_.File("b.mp3")), FakeMp3(dir_.File("b.WAV")));
    // "Replace original" was not switched on here, so the sources stay.
    EXPECT_TRUE(Exists(dir_.File("a.wav")));
    EXPECT_TRUE(Exists(dir_.File("b.WAV")));
    EXPECT_EQ(engine_.State().LastName, "b.WAV");
}

// A socket bound at `path`, left there once closed.
void MakeSocket(const std::string& path) {
    // Zeroed as a whole, so the path copied in below ends with a zero byte without one being
    // copied.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, which leaves room for that zero byte. The field is short, so a deep temporary
    // folder could be too long for it.
    ASSERT_LT(path.size(), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Binding is what creates the entry in the folder; closing the descriptor does not remove it.
    EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    close(fd);
}

// m.wav stands between two good files, so the test sees both that it is passed over and that the
// batch goes on behind it. Reading through the link to /dev/zero would never come to an end, just
// as opening the FIFO would block.
TEST_F(BatchEngineTest, AMatchThatIsNoRegularFileKeepsItsPlaceButIsNeverOpenedNorLaunched) {
    // A FIFO nobody writes to would block whoever opens it, the engine as well as the encoder.
    const struct {
        const char* label;
        std::function<void(const std::string& path)> make;
        std::string left;  // as FolderContents shows it
    } kCases[] = {
        {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "|"},
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "/"},
        {"socket", MakeSocket, "?"},
        {"link to a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "-> /dev/zero"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // Each case has its own folder, engine and host, so that neither the pause nor the reports
        // of one case carry over into the next.
        const TempDir dir;
        for (const char* name : {"a.wav", "z.wav"}) {
            dir.Write(name, kWavHeader + name);
        }
        // Made before the batch begins, so the search finds it as one of three matches.
        c.make(dir.File("m.wav"));
        LfnServices services;
        FakeLauncher launcher;
        TestJudge judge;
        TestBatchHost host;
        host.replaceOriginal = true;
        BatchEngine engine(services, launcher, judge, host);
        engine.BeginBatch(dir.File("*.wav"));
        for (int tick = 0; tick < 100 && engine.State().Converting; ++tick) {
            engine.BatchStep();
        }

        ASSERT_EQ(launcher.requests.size(), 2u);
        // The second launch is already for z.wav: m.wav never reached the launcher.
        EXPECT_EQ(launcher.requests[1].arguments.end()[-2], dir.File("z.wav"));
        ASSERT_EQ(host.launched.size(), 2u);
        // The place counts the matches and not the launches: z.wav is the second run but the third
        // file of three.
        EXPECT_EQ(host.launched[1].second.number, 3u);
        EXPECT_EQ(host.launched[1].second.count, 3u);
        const std::vector<FinishedFile> files = {{"a.wav", FileResult::Converted},
                                                 {"m.wav", FileResult::NotRegularFile},
                                                 {"z.wav", FileResult::Converted}};
        EXPECT_EQ(host.endedBatches, std::vector<std::vector<FinishedFile>>{files});
        std::map<std::string, std::string> left = FolderContents(dir.Path());
        // Taken out here and checked by itself on the next line, so that the comparison after it
        // holds only the two outputs.
        EXPECT_EQ(left.erase("m.wav"), 1u);
        EXPECT_EQ(FolderContents(dir.Path()).at("m.wav"), c.left);
        EXPECT_EQ(left,
                  (std::map<std::string, std::string>{{"a.mp3", FakeMp3(dir.File("a.wav"))},
                                                      {"z.mp3", FakeMp3(dir.File("z.wav"))}}));
    }
}

// Short of the 417 bytes of a frame, so what is left starts like an MP3 but breaks off within its
// only frame.
constexpr std::size_t kCutAt = 400;

// One source "song.wav" converted with "replace original" on (unless the row turns it off): how
// the engine deals with it, and every byte left in the folder afterwards. In `left`, "MP3" is the
// encoder's output, "MP3 cut" its first kCutAt bytes and "-> name" a link into the folder. The
// judge says `verdict`, or without one whether the output is a whole MP3.
struct FinishCase {
    const char* label;
    std::function<void(const TempDir&)> before;
    // Given to the launcher as its next outcome. With anything but Succeeded the launcher writes
    // no output, so such a row has one only if its hook writes it.
    RunOutcome outcome;
    // Gets the folder as well as the output's path, since some rows change the source or the final
    // name during the run.
    std::function<void(const TempDir&, const std::string& output)> whileEncoding;
    bool replaceOriginal;
    FileResult result;
    // Compared with the whole folder, so a file too many fails the row just as a missing one does.
    std::map<std::string, std::string> left;
    std::optional<Verdict> verdict = std::nullopt;
};

void PrintTo(const FinishCase& c, std::ostream* out) {
    *out << c.label;
}

const std::string kSong = kWavHeader + "song";

std::string Mp3OfSong(const TempDir& dir) {
    return FakeMp3(dir.File("song.wav"));
}

class FinishFileTest : public BatchEngineTest, public testing::WithParamInterface<FinishCase> {};

// Sets up one source, runs it to the end and checks the result, the report, the folder, the
// launches and the judge's calls. Checking the whole folder is what shows that a doubtful output
// did not cost the source.
TEST_P(FinishFileTest, DecidesAndLeavesExactlyTheseFiles) {
    const FinishCase& c = GetParam();
    dir_.Write("song.wav", kSong);
    if (c.before) {
        c.before(dir_);
    }
    launcher_.nextOutcome = c.outcome;
    if (c.whileEncoding) {
        // The row's hook wants the folder, which the launcher does not pass on, so this wrapper
        // adds it.
        launcher_.whileEncoding = [&](const std::string& output) { c.whileEncoding(dir_, output); };
    }
    host_.replaceOriginal = c.replaceOriginal;
    judge_.verdict = c.verdict;
    engine_.BeginBatch(dir_.File("song.wav"));
    TickUntilIdle();

    EXPECT_EQ(engine_.State().LastResult, c.result);
    const std::vector<std::vector<FinishedFile>> reported = {{{"song.wav", c.result}}};
    EXPECT_EQ(host_.endedBatches, reported);
    std::map<std::string, std::string> expected = c.left;
    // The shorthands are filled in only now because both the MP3 and a link's target contain the
    // temporary folder's path, which is not known when the table is built.
    for (auto& [name, content] : expected) {
        if (content == "MP3") {
            content = Mp3OfSong(dir_);
        } else if (content == "MP3 cut") {
            content = Mp3OfSong(dir_).substr(0, kCutAt);
        } else if (content.starts_with("-> ")) {
            // The mark "-> " has three characters: "-> nowhere.mp3" becomes "-> " and the full
            // path of nowhere.mp3 in this folder.
            content = "-> " + dir_.File(content.substr(3));
        }
    }
    EXPECT_EQ(FolderContents(dir_.Path()), expected);
    // A taken produced name is noticed before any launch. A taken final name can be noticed before
    // or after; the row's hook tells which, since only a hook can take the name during the run.
    const bool takenBeforeLaunch = c.result == FileResult::ProducedNameTaken ||
                                   (c.result == FileResult::FinalNameTaken && !c.whileEncoding);
    const bool launches = !takenBeforeLaunch;
    EXPECT_EQ(launcher_.requests.size(), launches ? 1u : 0u);
    EXPECT_EQ(host_.launched.size(), launches ? 1u : 0u);
    // The row for this result has a source with mode 0444. Removing a file needs write permission
    // on its folder and not on the file itself, so the system alone would not have kept that
    // source.
    const bool tellsUser = c.result == FileResult::NotErased;
    EXPECT_EQ(host_.eraseFailures,
              tellsUser ? std::vector<std::string>{"song.wav"} : std::vector<std::string>{});
    // The judge gets the source and the output under its produced name: the question comes before
    // the renaming, because the verdict decides whether there is one.
    if (c.verdict) {
        const std::vector<std::pair<std::string, std::string>> asked = {
            {dir_.File("song.wav"), dir_.File("song.wav.mp3")}};
        EXPECT_EQ(judge_.asked, asked);
    }
    // Also holds for the rows that launch nothing or fail, where both counts are expected to agree
    // at whatever they are.
    EXPECT_EQ(judge_.forgotten.size(), judge_.asked.size()) << "every verdict let go";
}

// A judge's verdict on the output of a run that exited 0.
FinishCase Judged(const char* label, Verdict verdict, FileResult result,
                  std::map<std::string, std::string> left) {
    // Fills in what these rows share: nothing prepared, a run that succeeds, no hook, and "replace
    // original" on, so that a kept source is owed to the verdict alone.
    return {label, {}, RunOutcome::Succeeded, {}, true, result, std::move(left), verdict};
}

// Far in the past, so that a rewrite during the test gives a clearly different time. Two writes
// shortly after each other can get the same time from a file system with a coarse clock.
constexpr timespec kLongAgo{1'000'000'000, 0};

void SetModified(const std::string& path, timespec modified) {
    // The first entry is the access time and the second the modification time; both are set to the
    // same value.
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, FinishFileTest,
    testing::Values(
        FinishCase{"ConvertedAndSourceErased",
                   {},
                   RunOutcome::Succeeded,
                   {},
                   true,
                   FileResult::Converted,
                   {{"song.mp3", "MP3"}}},
        FinishCase{"ConvertedAndSourceKept",
                   {},
                   RunOutcome::Succeeded,
                   {},
                   false,
                   FileResult::Converted,
                   {{"song.wav", kSong}, {"song.mp3", "MP3"}}},
        FinishCase{"EarlierResultAtProducedName",
                   [](const TempDir& d) { Write(d, "song.wav.mp3", "earlier result"); },
                   RunOutcome::Succeeded,
                   {},
                   true,
                   FileResult::ProducedNameTaken,
                   {{"song.wav", kSong}, {"song.wav.mp3", "earlier result"}}},
        FinishCase{"LinkAtProducedName",
                   [](const TempDir& d) {
                       // The target lies in a subfolder, where the search does not look. Its
                       // content is listed in the row, so an encoder that had written through the
                       // link would show.
                       std::filesystem::create_directory(d.File("elsewhere"));
                       Write(d, "elsewhere/target.mp3", "precious");
                       std::filesystem::create_symlink(d.File("elsewhere/target.mp3"),
                                                       d.File("song.wav.mp3"));
                   },
                   RunOutcome::Succeeded,
                   {},
                   true,
                   FileResult::ProducedNameTaken,
                   {{"song.wav", kSong},
                    {"song.wav.mp3", "-> elsewhere/target.mp3"},
                    {"elsewhere", "/"},
                    {"elsewhere/target.mp3", "precious"}}},
        FinishCase{"DanglingLinkAtProducedName",
                   [](const TempDir& d) {
                       // A check that follows links would call this name free, since the target
                       // does not exist. The folder afterwards has no nowhere.mp3, so nothing was
                       // made through the link either.
                       std::filesystem::create_symlink(d.File("nowhere.mp3"),
                                                       d.File("song.wav.mp3"));
                   },
                   RunOutcome::Succeeded,
                   {},
                   true,
                   FileResult::ProducedNameTaken,
                   {{"song.wav", kSong}, {"song.wav.mp3", "-> nowhere.mp3"}}},
        FinishCase{
            "FolderAtProducedName",
            [](const TempDir& d) { std::filesystem::create_directory(d.File("song.wav.mp3")); },
            RunOutcome::Succeeded,
            {},
            true,
            FileResult::ProducedNameTaken,
            {{"song.wav", kSong}, {"song.wav.mp3", "/"}}},
        Judged("MatchingOutputReplacesTheSource", Verdict::Matches, FileResult::Converted,
               {{"song.mp3", "MP3"}}),
        Judged("ShorterOutputKeepsItsNameAndTheSource", Verdict::Shorter, FileResult::Mp3Shorter,
               {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}}),
        Judged("LongerOutputKeepsItsNameAndTheSource", Verdict::Longer, FileResult::Mp3Longer,
               {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}}),
        Judged("OtherLevelKeepsItsNameAndTheSource", Verdict::LevelDiffers,
               FileResult::LevelDiffers, {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}}),
        Judged("UnreadableSourceKeepsItAndTheOutputsName", Verdict::SourceUnreadable,
               FileResult::SourceUnreadable, {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}}),
        Judged("UnreadableOutputKeepsItsNameAndTheSource", Verdict::Mp3Unreadable,
               FileResult::Mp3Unreadable, {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}}),
        Judged("OutputNoWholeMp3KeepsItsNameAndTheSource", Verdict::NotWholeMp3,
               FileResult::NotWholeMp3, {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}}),
        Judged("OtherSoundKeepsItsNameAndTheSource", Verdict::SoundDiffers,
               FileResult::SoundDiffers, {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}}),
        Judged("DamagedHeaderKeepsTheSourceAndTheOutputsName", Verdict::HeaderDamaged,
               FileResult::HeaderDamaged, {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}}),
        Judged("HeaderAtOddsWithTheSoundRenamesTheOutputAndKeepsTheSource",
               Verdict::HeaderDisagrees, FileResult::HeaderDisagrees,
               {{"song.wav", kSong}, {"song.mp3", "MP3"}}),
        FinishCase{"HeaderAtOddsWithTheSoundAndFinalNameTaken",
                   {},
                   RunOutcome::Succeeded,
                   [](const TempDir& d, const std::string&) { Write(d, "song.mp3", "older mp3"); },
                   true,
                   FileResult::FinalNameTaken,
                   {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}, {"song.mp3", "older mp3"}},
                   Verdict::HeaderDisagrees},
        FinishCase{"EmptyOutputAfterExitZeroIsRemoved",
                   {},
                   RunOutcome::Succeeded,
                   [](const TempDir&, const std::string& output) {
                       // An empty output holds nothing worth keeping, so it is removed; the cut
                       // one further down keeps its produced name.
                       std::filesystem::resize_file(output, 0);
                   },
                   true,
                   FileResult::NotWholeMp3,
                   {{"song.wav", kSong}}},
        FinishCase{"EncoderNeverWroteLeavesNoEmptyOutput",
                   {},
                   RunOutcome::Failed,
                   {},
                   true,
                   FileResult::EncoderFailed,
                   {{"song.wav", kSong}}},
        FinishCase{
            "EncoderFailedHalfwayKeepsItsOutput",
            {},
            RunOutcome::Failed,
            [](const TempDir&, const std::string& output) { std::ofstream(output) << "half"; },
            true,
            FileResult::EncoderFailed,
            {{"song.wav", kSong}, {"song.wav.mp3", "half"}}},
        FinishCase{"CutOutputKeepsItsName",
                   {},
                   RunOutcome::Succeeded,
                   [](const TempDir&, const std::string& output) {
                       // 400 of 417 bytes: not empty, so the output stays for the user to look at,
                       // but not under the final name.
                       std::filesystem::resize_file(output, kCutAt);
                   },
                   true,
                   FileResult::NotWholeMp3,
                   {{"song.wav", kSong}, {"song.wav.mp3", "MP3 cut"}}},
        // Another batch over the folder may give the final name its file while this one runs.
        FinishCase{"FinalNameTakenDuringRun",
                   {},
                   RunOutcome::Succeeded,
                   [](const TempDir& d, const std::string&) { Write(d, "song.mp3", "older mp3"); },
                   true,
                   FileResult::FinalNameTaken,
                   {{"song.wav", kSong}, {"song.wav.mp3", "MP3"}, {"song.mp3", "older mp3"}}},
        // An output that could never take its name is not made: nothing is encoded twice.
        FinishCase{"FinalNameTakenBeforeLaunch",
                   [](const TempDir& d) { Write(d, "song.mp3", "older mp3"); },
                   RunOutcome::Succeeded,
                   {},
                   true,
                   FileResult::FinalNameTaken,
                   {{"song.wav", kSong}, {"song.mp3", "older mp3"}}},
        FinishCase{"DanglingLinkAtFinalNameBeforeLaunch",
                   [](const TempDir& d) {
                       // As with the produced name, the link itself counts as taking the name,
                       // although its target does not exist.
                       std::filesystem::create_symlink(d.File("nowhere.mp3"), d.File("song.mp3"));
                   },
                   RunOutcome::Succeeded,
                   {},
                   true,
                   FileResult::FinalNameTaken,
                   {{"song.wav", kSong}, {"song.mp3", "-> nowhere.mp3"}}},
        FinishCase{"SourceSwappedDuringRun",
                   {},
                   RunOutcome::Succeeded,
                   [](const TempDir& d, const std::string&) {
                       // The path still leads to a file afterwards, but to another one. Erasing by
                       // name alone would delete a file that was never encoded.
                       std::filesystem::rename(d.File("song.wav"), d.File("song-moved.wav"));
                       Write(d, "song.wav", kWavHeader + "other");
                   },
                   true,
                   FileResult::SourceChanged,
                   {{"song.wav", kWavHeader + "other"},
                    {"song-moved.wav", kSong},
                    {"song.wav.mp3", "MP3"}}},
        FinishCase{"SourceGrewDuringRun",
                   {},
                   RunOutcome::Succeeded,
                   [](const TempDir& d, const std::string&) {
                       // The same file, longer by five bytes: 20 become 25, and the output covers
                       // only what was there before.
                       std::ofstream(d.File("song.wav"), std::ios::app) << " more";
                   },
                   true,
                   FileResult::SourceChanged,
                   {{"song.wav", kSong + " more"}, {"song.wav.mp3", "MP3"}}},
        // Same inode and size: only the modification time tells.
        FinishCase{"SourceRewrittenInPlaceAtSameSize",
                   [](const TempDir& d) { SetModified(d.File("song.wav"), kLongAgo); },
                   RunOutcome::Succeeded,
                   [](const TempDir& d, const std::string&) {
                       // Opened without truncating, so the file keeps its inode and its length.
                       const int fd = open(d.File("song.wav").c_str(), O_WRONLY);
                       // Overwrites the four bytes behind the 16-byte header, turning "song" into
                       // "SONG" with the size still 20.
                       EXPECT_EQ(pwrite(fd, "SONG", 4, kWavHeader.size()), 4);
                       close(fd);
                   },
                   true,
                   FileResult::SourceChanged,
                   {{"song.wav", kWavHeader + "SONG"}, {"song.wav.mp3", "MP3"}}},
        // Same size and modification time, as `touch -r` leaves them: only the inode tells.
        FinishCase{"SourceReplacedCarryingItsTimes",
                   {},
                   RunOutcome::Succeeded,
                   [](const TempDir& d, const std::string&) {
                       // Read before the replacement, as its modification time is to be put on the
                       // new file.
                       struct stat original;
                       ASSERT_EQ(stat(d.File("song.wav").c_str(), &original), 0);
                       // Written next to the original while that still exists, so the two must
                       // have different inodes. Deleting the original first could let the new file
                       // get the same number.
                       Write(d, "new.wav", kWavHeader + "SONG");
                       SetModified(d.File("new.wav"), original.st_mtim);
                       std::filesystem::rename(d.File("new.wav"), d.File("song.wav"));
                   },
                   true,
                   FileResult::SourceChanged,
                   {{"song.wav", kWavHeader + "SONG"}, {"song.wav.mp3", "MP3"}}},
        FinishCase{"SourceGoneDuringRun",
                   {},
                   RunOutcome::Succeeded,
                   [](const TempDir& d, const std::string&) {
                       // With no source left to compare, the output is not taken for a good
                       // conversion and keeps its produced name.
                       std::filesystem::remove(d.File("song.wav"));
                   },
                   true,
                   FileResult::SourceChanged,
                   {{"song.wav.mp3", "MP3"}}},
        FinishCase{"SourceIsNoWav",
                   [](const TempDir& d) { Write(d, "song.wav", "just some text, no sound"); },
                   RunOutcome::Succeeded,
                   {},
                   true,
                   FileResult::NotASoundFile,
                   {{"song.wav", "just some text, no sound"}, {"song.mp3", "MP3"}}},
        FinishCase{"ReadOnlySourceIsNotErased",
                   [](const TempDir& d) { chmod(d.File("song.wav").c_str(), 0444); },
                   RunOutcome::Succeeded,
                   {},
                   true,
                   FileResult::NotErased,
                   {{"song.wav", kSong}, {"song.mp3", "MP3"}}}),
    [](const auto& row) { return std::string(row.param.label); });

// The summary names the second to listen at; a source without extension takes the produced
// name as its final one, which needs no renaming.
TEST_F(BatchEngineTest, TheEndReportCarriesWhereTheSoundDiffersAndANameWithoutExtensionEnds) {
    AddFiles({"SONG", "take.wav"});
    // The verdict comes with a position, 75, which must turn up unchanged in the report for
    // take.wav.
    judge_.verdict = Judgement(Verdict::SoundDiffers, 75);
    engine_.BeginBatch(dir_.File("take.wav"));
    TickUntilIdle();
    // Without a fixed verdict the judge goes back to checking whether the output is a whole MP3,
    // which the fake frame is.
    judge_.verdict.reset();
    host_.replaceOriginal = true;
    engine_.BeginBatch(dir_.File("SONG"));
    TickUntilIdle();

    const std::vector<std::vector<FinishedFile>> batches = {
        {{"take.wav", FileResult::SoundDiffers, "", 75}}, {{"SONG", FileResult::Converted}}};
    EXPECT_EQ(host_.endedBatches, batches);
    // The produced name SONG.mp3 is the final one already. The source must be erased all the same,
    // and the output must not be mistaken for something that takes its own final name.
    EXPECT_FALSE(Exists(dir_.File("SONG")));
    EXPECT_TRUE(Exists(dir_.File("SONG.mp3")));
}

// An encoder that ran out of room, whether it failed or ended 0 with a cut output, is told by
// its cause; on a disk with room the same failure is the encoder's.
TEST_F(BatchEngineTest, AnOutputCutByAFullDiskSaysDiskFull) {
    // The same two ways to end are run with and without a full disk, so only the space left on the
    // disk can explain the different results.
    const struct {
        const char* label;
        bool full;
        RunOutcome outcome;
        FileResult result;
    } kCases[] = {
        {"failed on a full disk", true, RunOutcome::Failed, FileResult::DiskFull},
        {"ended 0, cut, on a full disk", true, RunOutcome::Succeeded, FileResult::DiskFull},
        {"failed with room left", false, RunOutcome::Failed, FileResult::EncoderFailed},
        {"ended 0, cut, with room left", false, RunOutcome::Succeeded, FileResult::NotWholeMp3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // A small file system of its own for each case, so that filling it does not touch the
        // machine's disk nor the next case.
        TmpfsMount disk(dir_.File(std::string("disk ") + c.label), "256k");
        if (!disk.Mounted()) {
            // Skips the whole test and not just this case, since no case can run without the
            // mount.
            GTEST_SKIP() << "mounting a tmpfs needs root";
        }
        std::ofstream(disk.Path() + "/song.wav") << kSong;
        launcher_.nextOutcome = c.outcome;
        launcher_.whileEncoding = [&](const std::string& output) {
            // Opening it again empties what the launcher may have written. The stream closes when
            // the hook returns, so the engine sees the final state of the file.
            std::ofstream mp3(output, std::ios::binary);
            mp3 << FakeMp3(disk.Path() + "/song.wav").substr(0, kCutAt);
            if (c.full) {
                // 512 KiB do not fit into a file system of 256 KiB, so the write breaks off and
                // leaves it full. The stream only notes the error and does not throw.
                mp3 << std::string(512 * 1024, '\0');
            }
        };
        engine_.BeginBatch(disk.Path() + "/song.wav");
        TickUntilIdle();
        EXPECT_EQ(engine_.State().LastResult, c.result);
        EXPECT_TRUE(Exists(disk.Path() + "/song.wav"));
    }
}

TEST_F(BatchEngineTest, TellsEachLaunchedFilesPlaceEachFinishedFileAndEveryFileAtTheEnd) {
    AddFiles({"a.wav", "b.wav", "c.wav", "d.wav"});
    dir_.Write("b.wav.mp3", "earlier result");
    // Called inside each of the three launches, so the check is made at every point where a file
    // is still to come.
    launcher_.whileEncoding = [this](const std::string&) {
        // The end report comes only once the last file is finished.
        EXPECT_TRUE(host_.endedBatches.empty());
    };
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilLaunches(1);
    // Run 1 was recorded as succeeded at its launch; it is turned into a failure before the engine
    // next looks at it.
    launcher_.outcomes[1] = RunOutcome::Failed;
    // Files that turn up during the batch were not in the search's snapshot.
    AddFiles({"e.wav"});
    TickUntilIdle();

    ASSERT_EQ(host_.launched.size(), 3u);
    // Run ids and places part at the second launch: b.wav is passed over, so c.wav is run 2 but
    // file 3 of 4.
    const std::vector<std::tuple<RunId, std::string, std::size_t, std::size_t>> places = {
        {1, "a.wav", 1, 4}, {2, "c.wav", 3, 4}, {3, "d.wav", 4, 4}};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& [run, place] = host_.launched[i];
        EXPECT_EQ(std::tuple(run, place.name, place.number, place.count), places[i]);
    }
    const std::vector<FinishedFile> files = {{"a.wav", FileResult::EncoderFailed},
                                             {"b.wav", FileResult::ProducedNameTaken},
                                             {"c.wav", FileResult::Converted},
                                             {"d.wav", FileResult::Converted}};
    // Told one by one in the same order as in the end report, with the file passed over among
    // them.
    EXPECT_EQ(host_.finishedFiles, files);
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
}

TEST_F(BatchEngineTest, ABatchBegunAnewReportsOnlyItsOwnFiles) {
    AddFiles({"1.wav", "2.wav"});
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilLaunches(1);
    // Begun while 1.wav waits to be finished. That file belongs to the given-up batch, so it must
    // appear in neither the report nor the count.
    engine_.BeginBatch(dir_.File("2.wav"));
    TickUntilIdle();
    const std::vector<FinishedFile> files = {{"2.wav", FileResult::Converted}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    EXPECT_EQ(host_.launched.back().second.count, 1u);
}

// Here the first batch has ended by itself, so its list of results must be emptied on the way to
// the second one.
TEST_F(BatchEngineTest, EachOfTwoWholeBatchesReportsOnlyItsOwnFiles) {
    AddFiles({"1.wav", "2.wav"});
    engine_.BeginBatch(dir_.File("1.wav"));
    TickUntilIdle();
    engine_.BeginBatch(dir_.File("2.wav"));
    TickUntilIdle();
    const std::vector<std::vector<FinishedFile>> batches = {{{"1.wav", FileResult::Converted}},
                                                            {{"2.wav", FileResult::Converted}}};
    EXPECT_EQ(host_.endedBatches, batches);
}

TEST_F(BatchEngineTest, AnEncoderThatCouldNotStartIsNamedAndLeavesNoOutput) {
    AddFiles({"1.wav", "2.wav", "3.wav"});
    // The space in the path must survive into the report, where the name is given whole.
    host_.command = CommandLine::Command("/opt/my lame", "");
    launcher_.nextOutcome = RunOutcome::ProgramNotFound;
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilLaunches(1);
    // The first run has kept ProgramNotFound since its launch, so this applies to the second one
    // only.
    launcher_.nextOutcome = RunOutcome::NotAProgram;
    TickUntilLaunches(2);
    launcher_.nextOutcome = RunOutcome::Succeeded;
    TickUntilIdle();
    const std::vector<FinishedFile> files = {
        {"1.wav", FileResult::EncoderNotFound, "/opt/my lame"},
        {"2.wav", FileResult::EncoderNotAProgram, "/opt/my lame"},
        {"3.wav", FileResult::Converted}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
    // The launcher wrote nothing for these two runs, so any file here would have been made by the
    // engine and left behind.
    EXPECT_FALSE(Exists(dir_.File("1.wav.mp3")));
    EXPECT_FALSE(Exists(dir_.File("2.wav.mp3")));
}

// What stops the produced name from being made, on real file systems. Nothing is launched
// and the folder keeps what it had.
TEST_F(BatchEngineTest, AProducedNameThatCannotBeMadeSaysWhy) {
    // A file name may have 255 bytes on the usual Linux file systems: the source fits with 253,
    // its produced name with 257 does not.
    const std::string longName = std::string(249, 'n') + ".wav";  // 253 bytes; with .mp3, 257
    const struct {
        const char* label;
        std::string source;
        // Returns what must live until the batch is over; false where this machine cannot.
        std::function<bool(const std::string& folder, std::shared_ptr<void>& keep)> prepare;
        // After the search has taken its snapshot.
        std::function<void(const std::string& folder)> afterBegin;
        FileResult result;
    } kCases[] = {
        {"name too long", longName, {}, {}, FileResult::ProducedNameTooLong},
        {"read-only file system",
         "song.wav",
         [](const std::string& folder, std::shared_ptr<void>& keep) {
             // Mounted over the case's folder, and handed to `keep` so that it stays mounted until
             // the end of this round.
             auto disk = std::make_shared<TmpfsMount>(folder, "64k");
             keep = disk;
             // Written while the mount still takes files; the next line makes it read-only.
             std::ofstream(folder + "/song.wav") << kWavHeader;
             return disk->Mounted() && disk->MakeReadOnly();
         },
         {},
         FileResult::FolderReadOnly},
        // The system says "exists" before "read-only": only what stands there is reported.
        {"read-only file system, produced name taken",
         "song.wav",
         [](const std::string& folder, std::shared_ptr<void>& keep) {
             auto disk = std::make_shared<TmpfsMount>(folder, "64k");
             keep = disk;
             std::ofstream(folder + "/song.wav") << kWavHeader;
             // Both obstacles are present at once, and the taken name must win over the read-only
             // file system.
             std::ofstream(folder + "/song.wav.mp3") << "earlier";
             return disk->Mounted() && disk->MakeReadOnly();
         },
         {},
         FileResult::ProducedNameTaken},
        {"locked folder",
         "song.wav",
         [](const std::string& folder, std::shared_ptr<void>& keep) {
             // The source has to be in the folder before the lock, as an immutable folder takes no
             // new entries.
             std::ofstream(folder + "/song.wav") << kWavHeader;
             auto locked = std::make_shared<ImmutableFile>(folder);
             keep = locked;
             return locked->IsSet();
         },
         {},
         FileResult::FolderNotWritable},
        {"folder removed",
         "song.wav",
         {},
         [](const std::string& folder) { std::filesystem::remove_all(folder); },
         FileResult::FolderGone},
        {"folder replaced by a file",
         "song.wav",
         {},
         [](const std::string& folder) {
             // The path now leads through a plain file, which is another error to the system than
             // a missing folder but the same result to the user.
             std::filesystem::remove_all(folder);
             std::ofstream(folder) << "no folder";
         },
         FileResult::FolderGone},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::string folder = dir_.File(c.label);
        std::filesystem::create_directory(folder);
        std::shared_ptr<void> keep;
        if (c.prepare && !c.prepare(folder, keep)) {
            std::cout << "skipped: " << c.label << " needs root on a file system that allows it\n";
            // Only this case is left out. GTEST_SKIP would end the test here and drop the cases
            // that need no special rights.
            continue;
        }
        if (!c.prepare) {
            std::ofstream(folder + "/" + c.source) << kWavHeader;
        }
        const auto before = FolderContents(folder);
        // The engine and host serve all cases, so the end reports pile up and only the growth by
        // one can be checked.
        const std::size_t ended = host_.endedBatches.size();
        engine_.BeginBatch(folder + "/" + c.source);
        if (c.afterBegin) {
            c.afterBegin(folder);
        }
        TickUntilIdle();
        const std::vector<FinishedFile> files = {{c.source, c.result}};
        ASSERT_EQ(host_.endedBatches.size(), ended + 1);
        EXPECT_EQ(host_.endedBatches.back(), files);
        // Where the case itself removed or replaced the folder there is nothing left to compare
        // with.
        if (!c.afterBegin) {
            EXPECT_EQ(FolderContents(folder), before);
        }
    }
    // Checked once behind the loop: not one of the cases may have reached the launcher.
    EXPECT_TRUE(launcher_.requests.empty());
}

TEST_F(BatchEngineTest, LaunchCarriesCommandPriorityAndOutputName) {
    // A leading hyphen, a space and quotation marks: each would go wrong if the command were put
    // together as one line and split again.
    AddFiles({"-song \"x\".wav"});
    // The options have uneven spaces. They must come out as four arguments with no empty ones
    // between them, and the space in the program's path must not split it.
    host_.command = CommandLine::Command("/opt/my lame", " -m j  -V  5");
    host_.priority = 1;
    engine_.BeginBatch(dir_.File("-song \"x\".wav"));
    TickUntilLaunches(1);
    ASSERT_EQ(launcher_.requests.size(), 1u);
    const LaunchRequest& request = launcher_.requests[0];
    EXPECT_EQ(request.program, "/opt/my lame");
    EXPECT_EQ(request.arguments,
              (std::vector<std::string>{"-m", "j", "-V", "5", dir_.File("-song \"x\".wav"),
                                        dir_.File("-song \"x\".wav.mp3")}));
    // Priority 1 of the host's setting stands for niceness 15 at launch.
    EXPECT_EQ(request.niceness, 15);
    EXPECT_EQ(request.showState, ShowState::Minimize);
}

TEST_F(BatchEngineTest, ReplaceOriginalDeletesSourcesOnlyAfterGoodRunAndRename) {
    AddFiles({"good.wav", "failed.wav", "taken.wav"});
    dir_.Write("taken.mp3", "older mp3");
    host_.replaceOriginal = true;
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilLaunches(1);  // failed.wav comes first in name order
    launcher_.outcomes[1] = RunOutcome::Failed;
    // Replaces the whole MP3 the launcher wrote at launch, so the run looks like one that broke
    // off halfway.
    dir_.Write("failed.wav.mp3", "half an mp3");
    TickUntilIdle();

    EXPECT_TRUE(Exists(dir_.File("failed.wav")));
    // The half output is kept under its produced name and the source with it, so nothing is lost
    // by the failure.
    EXPECT_EQ(ReadFile(dir_.File("failed.wav.mp3")), "half an mp3");
    EXPECT_FALSE(Exists(dir_.File("failed.mp3")));

    EXPECT_FALSE(Exists(dir_.File("good.wav")));
    EXPECT_TRUE(Exists(dir_.File("good.mp3")));

    // Its output could never take its name, so none was made.
    EXPECT_TRUE(Exists(dir_.File("taken.wav")));
    EXPECT_EQ(ReadFile(dir_.File("taken.mp3")), "older mp3");
    EXPECT_FALSE(Exists(dir_.File("taken.wav.mp3")));
    // The two kept sources were not tried at all, so there is no erase failure to tell the user
    // about.
    EXPECT_TRUE(host_.eraseFailures.empty());
}

TEST_F(BatchEngineTest, NoLaunchForUnknownPriorityOrErrorCommandAndBatchGoesOn) {
    AddFiles({"1.wav", "2.wav", "3.wav"});
    engine_.BeginBatch(dir_.File("*.wav"));
    host_.priority = 5;
    // The eighth tick acts on 1.wav with a priority that has no launch value: the file fails and
    // the batch moves on.
    Tick(8);
    host_.priority = 4;
    host_.command = CommandLine::NotNumeric(NumericField::Bitrate);
    // A file that was not launched costs the same pause as one that was, so the ninth tick acts on
    // 2.wav, now with a command that carries an error.
    Tick(9);
    EXPECT_TRUE(launcher_.requests.empty());
    host_.command = CommandLine::Command("lame", "");
    TickUntilIdle();
    EXPECT_EQ(LaunchedInputs(), (std::vector<std::string>{dir_.File("3.wav")}));
    EXPECT_FALSE(Exists(dir_.File("1.mp3")));
    EXPECT_TRUE(Exists(dir_.File("3.mp3")));
    // The two causes are told apart: the unknown priority counts as a failed encoder, the faulty
    // option has a result of its own.
    const std::vector<FinishedFile> files = {{"1.wav", FileResult::EncoderFailed},
                                             {"2.wav", FileResult::OptionNotNumeric},
                                             {"3.wav", FileResult::Converted}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
}

// The services keep the success of their last call for everyone who uses them. A search that asked
// them for it between two files would get the answer to somebody else's call.
TEST_F(BatchEngineTest, OtherCallersOfServicesDoNotChangeTheSearch) {
    AddFiles({"1.wav", "2.wav"});
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilLaunches(1);
    // Read as the search's own state, this failure would end the batch before 2.wav.
    services_.LfnLongName(dir_.File("missing"));  // a failure between two files
    ASSERT_TRUE(services_.DosFailed());
    TickUntilLaunches(2);
    // The opposite mistake: read as the search's own state, this success would hide that there are
    // no more matches.
    services_.LfnLongName(dir_.Path());  // a success after the last match
    ASSERT_FALSE(services_.DosFailed());
    TickUntilIdle();
    EXPECT_EQ(LaunchedInputs(), (std::vector<std::string>{dir_.File("1.wav"), dir_.File("2.wav")}));
    EXPECT_TRUE(Exists(dir_.File("2.mp3")));
}

TEST_F(BatchEngineTest, EraseFailureShowsBoxHoldsBatchAndThenGoesOn) {
    AddFiles({"1.wav", "2.wav"});
    ImmutableFile locked(dir_.File("1.wav"));
    if (!locked.IsSet()) {
        GTEST_SKIP() << "the immutable flag needs root on a file system that has it";
    }
    host_.replaceOriginal = true;
    host_.whileBoxIsOpen = [this] {
        // Twenty ticks are more than the nine that would otherwise bring the next launch, so a
        // tick getting through would show as a second request.
        Tick(20);
        EXPECT_EQ(launcher_.requests.size(), 1u) << "a tick ran inside the open box";
    };
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilIdle();

    EXPECT_EQ(host_.eraseFailures, std::vector<std::string>{"1.wav"});
    EXPECT_EQ(LaunchedInputs(), (std::vector<std::string>{dir_.File("1.wav"), dir_.File("2.wav")}));
    EXPECT_TRUE(Exists(dir_.File("1.wav")));
    // The output already has its final name although the source stayed: the renaming comes before
    // the erasing, and a failure to erase does not undo it.
    EXPECT_TRUE(Exists(dir_.File("1.mp3")));
    EXPECT_FALSE(Exists(dir_.File("2.wav")));
    EXPECT_TRUE(Exists(dir_.File("2.mp3")));
    const std::vector<FinishedFile> files = {{"1.wav", FileResult::NotErased},
                                             {"2.wav", FileResult::Converted}};
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{files});
}

// One at a time and with several jobs alike, where the ended run has freed its job.
class BatchEndTest : public BatchEngineTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(BatchEndTest, APendingVerdictHoldsTheBatchsEndAndABatchBegunAnewLetsItGo) {
    AddFiles({"1.wav", "2.wav"});
    judge_.holdAnswers = true;
    engine_.SetJobs(GetParam());
    engine_.BeginBatch(dir_.File("1.wav"));
    // Far beyond the nine ticks of the pause, so what holds the batch can only be the missing
    // verdict.
    Tick(50);
    EXPECT_TRUE(engine_.State().Converting);
    EXPECT_TRUE(host_.endedBatches.empty());
    EXPECT_TRUE(Exists(dir_.File("1.wav.mp3")));
    judge_.AnswerAll();
    // One tick is enough once the verdict is there: the pause has long passed and is not counted
    // again.
    Tick(1);
    EXPECT_FALSE(engine_.State().Converting);
    EXPECT_EQ(host_.endedBatches.size(), 1u);
    EXPECT_TRUE(Exists(dir_.File("1.mp3")));

    engine_.BeginBatch(dir_.File("2.wav"));
    // The pause was used up by the first batch, so the launch comes early within these ten ticks
    // and the judgement is asked for soon after it.
    Tick(10);
    ASSERT_EQ(judge_.asked.size(), 2u);
    EXPECT_TRUE(judge_.Pending());
    engine_.BeginBatch(dir_.File("2.wav"));
    // Judgement 1 was let go when its verdict was used, judgement 2 unanswered, by beginning the
    // batch anew.
    EXPECT_EQ(judge_.forgotten, (std::vector<JudgementId>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Jobs, BatchEndTest, testing::Values(1, 3),
                         [](const auto& row) { return "Jobs" + std::to_string(row.param); });

TEST_F(BatchEngineTest, ARunUnseenForTheGraceIsTakenAsEndedAndWhatItWritesIsLeftAlone) {
    AddFiles({"song.wav"});
    launcher_.holdRuns = true;
    // The run goes on, but EncoderRunning says no, so the engine counts ticks as if no encoder
    // were there.
    launcher_.heldRunsSeen = false;
    launcher_.whileEncoding = [](const std::string& output) {
        // Makes the output look like that of an encoder that has opened its file but not yet
        // written to it.
        std::filesystem::resize_file(output, 0);
    };
    host_.replaceOriginal = true;
    engine_.BeginBatch(dir_.File("song.wav"));
    TickUntilIdle();

    EXPECT_EQ(engine_.State().LastResult, FileResult::EncoderFailed);
    // The empty output stays, unlike that of a run known to have ended: this one may still be
    // writing, and removing its file would take the result away from it.
    EXPECT_EQ(FolderContents(dir_.Path()),
              (std::map<std::string, std::string>{{"song.wav", kWavHeader + "song.wav"},
                                                  {"song.wav.mp3", ""}}));
    EXPECT_TRUE(judge_.asked.empty());
}

TEST_F(BatchEngineTest, StoppedBatchLeavesLastFileAsEncoderLeftIt) {
    AddFiles({"1.wav", "2.wav"});
    host_.replaceOriginal = true;
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilLaunches(1);
    // The run has succeeded by now, but the engine has not yet dealt with it.
    engine_.StopBatch();
    // Enough ticks for two more steps of a live batch, so a rename or a second launch would show.
    Tick(20);
    EXPECT_EQ(launcher_.requests.size(), 1u);
    EXPECT_TRUE(Exists(dir_.File("1.wav")));
    EXPECT_TRUE(Exists(dir_.File("1.wav.mp3")));
    EXPECT_TRUE(host_.endedBatches.empty());
}

// Closing the window mid-batch: the judgements still out are let go, and their verdicts, should
// they come, finish nothing.
TEST_F(BatchEngineTest, AStoppedBatchLetsItsPendingJudgementsGo) {
    AddFiles({"a.wav", "b.wav", "c.wav"});
    host_.replaceOriginal = true;
    judge_.holdAnswers = true;
    engine_.SetJobs(3);
    engine_.BeginBatch(dir_.File("*.wav"));
    // With several jobs the first tick launches at once, here all three files, without the eight
    // ticks a single job waits.
    engine_.BatchStep();
    // The runs have ended: their outputs go to be judged.
    engine_.RunOrVerdictEnded();
    ASSERT_EQ(judge_.asked.size(), 3u);
    engine_.StopBatch();
    // Let go by StopBatch itself and not at some later step, since none may follow when the window
    // closes.
    EXPECT_EQ(judge_.forgotten, (std::vector<JudgementId>{1, 2, 3}));

    // Verdicts that arrive too late must neither rename nor erase, although they are good and
    // "replace original" is on.
    judge_.AnswerAll();
    engine_.RunOrVerdictEnded();
    Tick(20);
    EXPECT_TRUE(host_.endedBatches.empty());
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Exists(dir_.File(std::string(name) + ".wav")));
        EXPECT_TRUE(Exists(dir_.File(std::string(name) + ".wav.mp3")));
    }
}

// Interrupted with a file of each kind in flight: three whose verdicts are out, one whose output
// waits for a read-back, one whose run has ended unseen, one still running; none is renamed or
// deleted, the waiting output is never judged, and nothing after them is launched.
TEST_F(BatchEngineTest, AnInterruptedBatchEndsWithEachFileInFlightStoppedAndNothingRenamed) {
    AddFiles({"1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "6.wav", "7.wav"});
    host_.replaceOriginal = true;
    launcher_.holdRuns = true;
    judge_.holdAnswers = true;
    engine_.SetJobs(3);
    engine_.BeginBatch(dir_.File("*.wav"));
    engine_.BatchStep();
    // The tick has launched 1 to 3. The ends of runs 1, 2 and 3 send their outputs to be judged
    // and launch 4, 5 and 6. Run 4 ends with three judgements out, so its output waits and keeps
    // its job, and 7 is not launched.
    for (const RunId run : {1, 2, 3, 4}) {
        launcher_.outcomes[run] = RunOutcome::Succeeded;
        engine_.RunOrVerdictEnded();
    }
    ASSERT_EQ(judge_.asked.size(), 3u);
    ASSERT_EQ(launcher_.RunningRuns(), (std::vector<RunId>{5, 6}));
    // Only the launcher knows of this end; the engine has not been told when the interrupt comes.
    launcher_.outcomes[5] = RunOutcome::Succeeded;

    engine_.Interrupt();
    judge_.AnswerAll();
    engine_.RunOrVerdictEnded();
    EXPECT_TRUE(host_.endedBatches.empty()) << "a run is still going";
    // A failure after the interrupt: the file must still be reported as stopped and not as a
    // failed encoder.
    launcher_.outcomes[6] = RunOutcome::Failed;
    engine_.RunOrVerdictEnded();

    EXPECT_EQ(launcher_.requests.size(), 6u);
    // Still three: the output of file 4 was waiting for a free read-back and must not get one now.
    EXPECT_EQ(judge_.asked.size(), 3u);
    EXPECT_EQ(judge_.forgotten, (std::vector<JudgementId>{1, 2, 3}));
    std::vector<FinishedFile> stopped;
    std::map<std::string, std::string> left;
    // All seven sources are expected to be left, with "replace original" on.
    for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "6.wav", "7.wav"}) {
        left[name] = kWavHeader + name;
    }
    for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "6.wav"}) {
        stopped.push_back({name, FileResult::Stopped});
        // Even the run that ended as failed has a whole output, because the launcher wrote it at
        // launch. 7.wav has none and is missing from the report too, as it was not started.
        left[std::string(name) + ".mp3"] = FakeMp3(dir_.File(name));
    }
    EXPECT_EQ(host_.endedBatches, std::vector<std::vector<FinishedFile>>{stopped});
    EXPECT_EQ(FolderContents(dir_.Path()), left);
}

TEST_F(BatchEngineTest, OneAtATimeAnInterruptKeepsWhatWasFinishedAndStopsTheRunningFile) {
    AddFiles({"1.wav", "2.wav", "3.wav"});
    host_.replaceOriginal = true;
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilLaunches(1);
    // Run 1 was launched before this and has its success already; only run 2 is held.
    launcher_.holdRuns = true;
    TickUntilLaunches(2);
    ASSERT_EQ(launcher_.RunningRuns(), std::vector<RunId>{2});

    engine_.Interrupt();
    // The run ends well after the interrupt, yet its file counts as stopped and its output keeps
    // the produced name.
    launcher_.outcomes[2] = RunOutcome::Succeeded;
    TickUntilIdle();

    EXPECT_EQ(launcher_.requests.size(), 2u);
    EXPECT_EQ(host_.endedBatches,
              (std::vector<std::vector<FinishedFile>>{
                  {{"1.wav", FileResult::Converted}, {"2.wav", FileResult::Stopped}}}));
    EXPECT_EQ(FolderContents(dir_.Path()),
              (std::map<std::string, std::string>{{"1.mp3", FakeMp3(dir_.File("1.wav"))},
                                                  {"2.wav", kWavHeader + "2.wav"},
                                                  {"2.wav.mp3", FakeMp3(dir_.File("2.wav"))},
                                                  {"3.wav", kWavHeader + "3.wav"}}));
}

TEST_F(BatchEngineTest, NoMatchEndsSilently) {
    engine_.BeginBatch(dir_.File("*.wav"));
    TickUntilIdle();
    EXPECT_FALSE(engine_.State().Converting);
    EXPECT_TRUE(launcher_.requests.empty());
    // Not even an empty report: the host hears of a batch's end only if the batch had files.
    EXPECT_TRUE(host_.endedBatches.empty());
}

TEST_F(BatchEngineTest, BareNameIsLookedForInCurrentFolder) {
    AddFiles({"-x.wav"});
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Path());
    engine_.BeginBatch("-x.wav");
    TickUntilLaunches(1);
    // Restored before the assertion, which would leave the test on a failure.
    std::filesystem::current_path(previous);
    // The "./" in front keeps the encoder from taking a name with a leading hyphen for an option.
    ASSERT_EQ(LaunchedInputs(), std::vector<std::string>{"./-x.wav"});
}

}  // namespace
