// The judge service: judgements off the calling thread, each verdict to its own id, and a
// judge that goes while it judges.
#include "ReadBackJudge.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>
#include <filesystem>
#include <map>
#include <memory>

#include "TempDir.h"
#include "WavWriter.h"

namespace {

constexpr int kSignalWaitMs = 30000;

std::string Encode(const std::string& wav) {
    const std::string mp3 = wav + ".mp3";
    const char* argv[] = {"lame", "--quiet", wav.c_str(), mp3.c_str(), nullptr};
    pid_t pid = 0;
    int status = 0;
    EXPECT_EQ(posix_spawnp(&pid, "lame", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return mp3;
}

TEST(ReadBackJudgeTest, SeveralAtOnceEachVerdictToItsId) {
    TempDir dir;
    const std::string wav = dir.File("tone.wav");
    WriteWav(wav, {.milliseconds = 1500});
    const std::string mp3 = Encode(wav);
    const std::string whole = ReadFile(mp3);
    const std::string cut = dir.Write("cut.mp3", whole.substr(0, whole.size() - 100));
    ReadBackJudge judge;
    QSignalSpy ready(&judge, &ReadBackJudge::VerdictReady);

    const std::map<JudgementId, Verdict> expected = {
        {judge.Judge(wav, mp3), Verdict::Matches},
        {judge.Judge(wav, cut), Verdict::NotWholeMp3},
        {judge.Judge(dir.File("missing.wav"), mp3), Verdict::SourceUnreadable},
    };
    ASSERT_EQ(expected.size(), 3u);
    // A verdict arrives through this thread's event loop, never before.
    for (const auto& [id, verdict] : expected) {
        EXPECT_EQ(judge.Result(id), std::nullopt);
    }
    while (ready.count() < 3) {
        ASSERT_TRUE(ready.wait(kSignalWaitMs));
    }
    std::map<JudgementId, Verdict> signalled;
    for (const QList<QVariant>& arguments : ready) {
        signalled[arguments[0].value<JudgementId>()] = arguments[1].value<Judgement>().verdict;
    }
    EXPECT_EQ(signalled, expected);
    for (const auto& [id, verdict] : expected) {
        EXPECT_EQ(judge.Result(id), verdict);
    }
    const JudgementId first = expected.begin()->first;
    judge.Forget(first);
    EXPECT_EQ(judge.Result(first), Verdict::Mp3Unreadable);
    EXPECT_EQ(judge.Result(kNoJudgement), Verdict::Mp3Unreadable);
}

// A source of 4 GiB of silence (a sparse file), whose reading would take many seconds.
std::string HugeSource(const TempDir& dir, const std::string& wav) {
    constexpr std::uint32_t kDataBytes = 0xFFFFFFF0;
    std::string header = ReadFile(wav).substr(0, 44);
    for (int i = 0; i < 4; ++i) {
        header[40 + i] = static_cast<char>((kDataBytes >> (8 * i)) & 0xFF);
    }
    const std::string huge = dir.Write("huge.wav", header);
    std::filesystem::resize_file(huge, header.size() + kDataBytes);
    return huge;
}

// A judgement let go while it runs (a new batch, a closed window, the program's end) is stopped
// at its next block and never heard: not while it runs, and not once its end waits in the
// event queue. What it held goes with it.
TEST(ReadBackJudgeTest, AJudgementLetGoIsStoppedNeverHeardAndFreed) {
    constexpr int kStopWaitMs = 3000;
    enum class LetGo { Forgotten, ForgottenOnceEnded, VerifierGone };
    const struct {
        const char* label;
        bool huge;
        LetGo how;
    } kCases[] = {
        {"forgotten while it reads", true, LetGo::Forgotten},
        {"forgotten with its end in the queue", false, LetGo::ForgottenOnceEnded},
        {"the judge gone while it reads", true, LetGo::VerifierGone},
    };
    TempDir dir;
    const std::string wav = dir.File("tone.wav");
    WriteWav(wav);
    const std::string mp3 = Encode(wav);
    const std::string huge = HugeSource(dir, wav);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        auto judge = std::make_unique<ReadBackJudge>();
        QSignalSpy ready(judge.get(), &ReadBackJudge::VerdictReady);
        const JudgementId id = judge->Judge(c.huge ? huge : wav, mp3);
        if (c.how == LetGo::ForgottenOnceEnded) {
            ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kSignalWaitMs));
        }
        if (c.how == LetGo::VerifierGone) {
            judge.reset();
        } else {
            judge->Forget(id);
        }
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(kStopWaitMs)) << "not stopped";
        // Delivers the judgement's end, where it waits, but deletes nothing yet.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ready.count(), 0);
        if (judge) {
            EXPECT_EQ(judge->Result(id), Verdict::Mp3Unreadable);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(judge->findChildren<QObject*>().isEmpty()) << "a watcher lingers";
        }
    }
}

}  // namespace
