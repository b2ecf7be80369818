#pragma once
// Judges an encoder's output against its source by reading both back: the whole-MP3 walk, then
// the decoded length against the sound of the source's bytes, the two levels, and then the sound
// itself, window by window. Acting on the verdict is left to the caller.

#include <stop_token>
#include <string>

#include "OutputJudge.h"

// Runs on the calling thread for as long as both files take to read; a stopped judgement
// returns at its next block with a verdict that nobody should act on (Mp3Unreadable).
Judgement JudgeOutput(const std::string& source, const std::string& mp3, std::stop_token stop = {});
