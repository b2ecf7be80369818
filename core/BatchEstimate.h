#pragma once
// How far a batch has come and how long its rest will take, from the files finished and the
// running encoders' own percentages. Timing the batch and showing the figures are the caller's.

#include <cstddef>
#include <optional>
#include <vector>

struct BatchEstimate {
    // From 0 to 1.
    double fraction = 0;
    // Unknown until some of the batch is done.
    std::optional<int> secondsLeft;
};

// `elapsedSeconds`: since the batch's first launch.
BatchEstimate EstimateBatch(std::size_t finished, std::size_t count,
                            const std::vector<int>& runningPercents, double elapsedSeconds);
