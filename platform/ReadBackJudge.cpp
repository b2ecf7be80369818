#include "ReadBackJudge.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "JudgeOutput.h"

ReadBackJudge::ReadBackJudge(QObject* parent) : QObject(parent) {}

// The watchers go with this object, so no finished judgement reaches it afterwards; the
// judgements themselves hold only their own copies and the shared stop state.
ReadBackJudge::~ReadBackJudge() {
    stop_.request_stop();
}

JudgementId ReadBackJudge::Judge(const std::string& source, const std::string& mp3) {
    const JudgementId id = nextId_++;
    auto* watcher = new QFutureWatcher<Verdict>(this);
    running_[id] = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, id] { Finish(id); });
    watcher->setFuture(QtConcurrent::run(
        [source, mp3, stop = stop_.get_token()] { return JudgeOutput(source, mp3, stop); }));
    return id;
}

std::optional<Verdict> ReadBackJudge::Result(JudgementId id) const {
    if (running_.contains(id)) {
        return std::nullopt;
    }
    const auto verdict = verdicts_.find(id);
    return verdict == verdicts_.end() ? Verdict::Mp3Unreadable : verdict->second;
}

// A judgement forgotten while it runs goes on to its end unheard.
void ReadBackJudge::Forget(JudgementId id) {
    verdicts_.erase(id);
    const auto running = running_.find(id);
    if (running != running_.end()) {
        running->second->deleteLater();
        running->second->disconnect(this);
        running_.erase(running);
    }
}

void ReadBackJudge::Finish(JudgementId id) {
    const auto running = running_.find(id);
    const Verdict verdict = running->second->result();
    running->second->deleteLater();
    running_.erase(running);
    verdicts_[id] = verdict;
    emit VerdictReady(id, verdict);
}
