#pragma once
// Judges only whether an output is a whole MP3, at once and on the caller's thread; it does not
// read the sound back. The window's verifier until the one that compares the sound is in.

#include <map>

#include "OutputVerifier.h"

class WholeMp3Verifier : public OutputVerifier {
  public:
    VerificationId Verify(const std::string& source, const std::string& mp3) override;
    std::optional<Verdict> Result(VerificationId id) const override;
    void Forget(VerificationId id) override;

  private:
    std::map<VerificationId, Verdict> verdicts_;
    VerificationId next_ = 1;
};
