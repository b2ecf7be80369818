/*
 * Verify finishes the check before it returns and keeps the verdict under a new id until Forget,
 * so Result never reports a judgement still running.
 */
#include "WholeMp3Verifier.h"

#include "Mp3FrameCheck.h"

VerificationId WholeMp3Verifier::Verify(const std::string& /*source*/, const std::string& mp3) {
    const VerificationId id = next_++;
    // An output that cannot be read also becomes NotWholeMp3.
    verdicts_[id] = IsWholeMp3File(mp3) ? Verdict::Matches : Verdict::NotWholeMp3;
    return id;
}

std::optional<Verdict> WholeMp3Verifier::Result(VerificationId id) const {
    const auto found = verdicts_.find(id);
    return found == verdicts_.end() ? Verdict::Mp3Unreadable : found->second;
}

void WholeMp3Verifier::Forget(VerificationId id) {
    verdicts_.erase(id);
}
