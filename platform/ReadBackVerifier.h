#pragma once
// Runs each judgement of an output against its source on Qt's global thread pool, several at once,
// keeps the verdicts for the caller's thread and signals each one there. The judgement itself is
// JudgeOutput's.

#include <QObject>
#include <map>
#include <stop_token>

#include "OutputVerifier.h"

template <typename T>
class QFutureWatcher;

class ReadBackVerifier : public QObject, public OutputVerifier {
    Q_OBJECT

  public:
    explicit ReadBackVerifier(QObject* parent = nullptr);
    // Judgements still running are asked to stop at their next block and are not waited for;
    // their verdicts are dropped and no signal follows.
    ~ReadBackVerifier() override;

    VerificationId Verify(const std::string& source, const std::string& mp3) override;
    std::optional<Verdict> Result(VerificationId id) const override;
    // A judgement forgotten while it runs is asked to stop, as at the verifier's end, and is
    // never heard of again.
    void Forget(VerificationId id) override;

  signals:
    // On the verifier's thread, once Result(id) has the verdict.
    void VerdictReady(VerificationId id, Verdict verdict);

  private:
    struct Running {
        QFutureWatcher<Verdict>* watcher = nullptr;
        std::stop_source stop;
    };

    void Finish(VerificationId id);
    void LetGo(Running& running);

    std::map<VerificationId, Running> running_;
    std::map<VerificationId, Verdict> verdicts_;
    VerificationId nextId_ = kNoVerification + 1;
};
