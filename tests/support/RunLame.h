#pragma once
// Runs the real encoder on one file outside any batch, as a reference for what it makes.

#include <string>

// Runs `lame --quiet OPTIONS wav mp3` and waits for it; false only when it could not be started
// or waited for. Its exit status is not looked at: on a full disk it exits 0 as often as not.
bool RunLame(const std::string& options, const std::string& wav, const std::string& mp3);
