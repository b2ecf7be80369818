#pragma once
// Runs a piece of a test in a child process in which renameat2 with RENAME_NOREPLACE fails with
// EINVAL, as it does on file systems that do not support the flag. Only that call is refused.

#include <functional>
#include <optional>

// Returns what `body` returned in the child, or nothing when the child could not run it under
// the refusal (no filter for this machine, or the child died). `body` may change files; what it
// returns must lie in 0..254.
std::optional<int> RunWithNoReplaceRefused(const std::function<int()>& body);
