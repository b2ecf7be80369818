#include "ReadBackJudge.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "JudgeOutput.h"

ReadBackJudge::ReadBackJudge(QObject* parent) : QObject(parent) {}

// The watchers go with this object, so no finished judgement reaches it afterwards; the
// judgements themselves hold only their own copies and their own stop state.
ReadBackJudge::~ReadBackJudge() {
    for (auto& [id, running] : running_) {
        running.stop.request_stop();
    }
}

JudgementId ReadBackJudge::Judge(const std::string& source, const std::string& mp3) {
    const JudgementId id = nextId_++;
    Running& running = running_[id];
    running.watcher = new QFutureWatcher<Judgement>(this);
    connect(running.watcher, &QFutureWatcherBase::finished, this, [this, id] { Finish(id); });
    running.watcher->setFuture(QtConcurrent::run(
        [source, mp3, stop = running.stop.get_token()] { return JudgeOutput(source, mp3, stop); }));
    return id;
}

std::optional<Judgement> ReadBackJudge::Result(JudgementId id) const {
    if (running_.contains(id)) {
        return std::nullopt;
    }
    const auto verdict = verdicts_.find(id);
    return verdict == verdicts_.end() ? Verdict::Mp3Unreadable : verdict->second;
}

void ReadBackJudge::Forget(JudgementId id) {
    verdicts_.erase(id);
    const auto running = running_.find(id);
    if (running != running_.end()) {
        running->second.stop.request_stop();
        // Its end may already wait in the event queue: cut off here, it is never heard.
        LetGo(running->second);
        running_.erase(running);
    }
}

void ReadBackJudge::Finish(JudgementId id) {
    const auto running = running_.find(id);
    const Judgement verdict = running->second.watcher->result();
    LetGo(running->second);
    running_.erase(running);
    verdicts_[id] = verdict;
    emit VerdictReady(id, verdict);
}

// Later, since the watcher may be the sender of the signal being handled.
void ReadBackJudge::LetGo(Running& running) {
    running.watcher->disconnect(this);
    running.watcher->deleteLater();
}
