#pragma once
// Verdicts and judgements by name in the tests' failure messages.

#include <ostream>

#include "OutputJudge.h"

void PrintTo(Verdict verdict, std::ostream* out);
void PrintTo(const Judgement& judgement, std::ostream* out);
