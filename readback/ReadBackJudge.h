#pragma once
// Runs each judgement of an output against its source on Qt's global thread pool, several at once,
// keeps the verdicts for the caller's thread and signals each one there. The judgement itself is
// JudgeOutput's.

#include <QObject>
#include <map>
#include <stop_token>

#include "OutputJudge.h"

template <typename T>
class QFutureWatcher;

class ReadBackJudge : public QObject, public OutputJudge {
    Q_OBJECT

  public:
    explicit ReadBackJudge(QObject* parent = nullptr);
    // Judgements still running are asked to stop at their next block and are not waited for;
    // their verdicts are dropped and no signal follows.
    ~ReadBackJudge() override;

    JudgementId Judge(const std::string& source, const std::string& mp3) override;
    std::optional<Judgement> Result(JudgementId id) const override;
    // A judgement forgotten while it runs is asked to stop, as at the judge's end, and is
    // never heard of again.
    void Forget(JudgementId id) override;

  signals:
    // On the judge's thread, once Result(id) has the verdict.
    void VerdictReady(JudgementId id, Judgement verdict);

  private:
    struct Running {
        QFutureWatcher<Judgement>* watcher = nullptr;
        std::stop_source stop;
    };

    void Finish(JudgementId id);
    void LetGo(Running& running);

    std::map<JudgementId, Running> running_;
    std::map<JudgementId, Judgement> verdicts_;
    JudgementId nextId_ = kNoJudgement + 1;
};
