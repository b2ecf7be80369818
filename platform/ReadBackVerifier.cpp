#include "ReadBackVerifier.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "JudgeOutput.h"

ReadBackVerifier::ReadBackVerifier(QObject* parent) : QObject(parent) {}

// The watchers go with this object, so no finished judgement reaches it afterwards; the
// judgements themselves hold only their own copies and the shared stop state.
ReadBackVerifier::~ReadBackVerifier() {
    stop_.request_stop();
}

VerificationId ReadBackVerifier::Verify(const std::string& source, const std::string& mp3) {
    const VerificationId id = nextId_++;
    auto* watcher = new QFutureWatcher<Judgement>(this);
    running_[id] = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, id] { Finish(id); });
    watcher->setFuture(QtConcurrent::run(
        [source, mp3, stop = stop_.get_token()] { return JudgeOutput(source, mp3, stop); }));
    return id;
}

std::optional<Judgement> ReadBackVerifier::Result(VerificationId id) const {
    if (running_.contains(id)) {
        return std::nullopt;
    }
    const auto verdict = verdicts_.find(id);
    return verdict == verdicts_.end() ? Verdict::Mp3Unreadable : verdict->second;
}

// A judgement forgotten while it runs goes on to its end unheard.
void ReadBackVerifier::Forget(VerificationId id) {
    verdicts_.erase(id);
    const auto running = running_.find(id);
    if (running != running_.end()) {
        running->second->deleteLater();
        running->second->disconnect(this);
        running_.erase(running);
    }
}

void ReadBackVerifier::Finish(VerificationId id) {
    const auto running = running_.find(id);
    const Judgement verdict = running->second->result();
    running->second->deleteLater();
    running_.erase(running);
    verdicts_[id] = verdict;
    emit VerdictReady(id, verdict);
}
