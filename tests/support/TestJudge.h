#pragma once
// A judge stand-in for engine tests: answers at once unless the test holds the answers back,
// with the verdict the test set or, without one, Matches for a whole MP3 and NotWholeMp3 for
// anything else; keeps what it was asked.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Mp3FrameCheck.h"
#include "OutputJudge.h"

class TestJudge : public OutputJudge {
  public:
    JudgementId Judge(const std::string& source, const std::string& mp3) override {
        asked.emplace_back(source, mp3);
        const JudgementId id = asked.size();
        verdicts_[id] =
            verdict.value_or(IsWholeMp3File(mp3) ? Verdict::Matches : Verdict::NotWholeMp3);
        if (!holdAnswers) {
            answered_.insert(verdicts_.extract(id));
        }
        return id;
    }
    std::optional<Judgement> Result(JudgementId id) const override {
        if (verdicts_.contains(id)) {
            return std::nullopt;
        }
        const auto found = answered_.find(id);
        return found == answered_.end() ? Verdict::Mp3Unreadable : found->second;
    }
    void Forget(JudgementId id) override {
        forgotten.push_back(id);
        verdicts_.erase(id);
        answered_.erase(id);
    }

    // Gives every held judgement its verdict.
    void AnswerAll() { answered_.merge(verdicts_); }
    bool Pending() const { return !verdicts_.empty(); }

    std::optional<Judgement> verdict;
    bool holdAnswers = false;
    // Source and output of every judgement, in the order they were asked for.
    std::vector<std::pair<std::string, std::string>> asked;
    std::vector<JudgementId> forgotten;

  private:
    std::map<JudgementId, Judgement> verdicts_;  // held back
    std::map<JudgementId, Judgement> answered_;
};
