#include "BatchEstimate.h"

#include <algorithm>
#include <cmath>

BatchEstimate EstimateBatch(std::size_t finished, std::size_t count,
                            const std::vector<int>& runningPercents, double elapsedSeconds) {
    if (count == 0) {
        return {};
    }
    double done = static_cast<double>(finished);
    for (const int percent : runningPercents) {
        done += std::clamp(percent, 0, 100) / 100.0;
    }
    BatchEstimate estimate;
    estimate.fraction = std::min(done / static_cast<double>(count), 1.0);
    // The rest goes at the pace the batch has kept so far, whatever the number of encoders.
    if (estimate.fraction > 0 && elapsedSeconds > 0) {
        estimate.secondsLeft = static_cast<int>(
            std::lround(elapsedSeconds * (1 - estimate.fraction) / estimate.fraction));
    }
    return estimate;
}
