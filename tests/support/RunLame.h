#pragma once
// Runs the real encoder on one file outside any batch, as a reference for what it makes.

#include <optional>
#include <string>

// Runs `lame --quiet OPTIONS wav mp3` (options split at spaces) and waits for it; its exit
// status, or nothing when it could not be started or did not exit.
std::optional<int> RunLame(const std::string& options, const std::string& wav,
                           const std::string& mp3);
