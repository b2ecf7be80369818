/*
 * Runs a table of batch states through EstimateBatch and checks the fraction done and the seconds
 * left that come back.
 */
#include "BatchEstimate.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchEstimateTest, TakesTheBatchsPaceFromFinishedFilesAndTheEncodersPercentages) {
    const struct {
        const char* label;
        std::size_t finished;
        std::size_t count;
        // Percentages of files in progress, each adding a part of a file: with 1 of 4 finished,
        // {50, 50} gives (1 + 0.5 + 0.5) / 4 = 0.5.
        std::vector<int> running;
        double elapsed;
        double fraction;
        // Empty when no pace can be measured, which differs from 0, the value for a completed
        // batch.
        std::optional<int> secondsLeft;
    } kCases[] = {
        {"nothing done yet", 0, 16, {0, 0, 0}, 5, 0, std::nullopt},
        {"a quarter in 10 s leaves 30 s", 2, 8, {}, 10, 0.25, 30},
        {"running files count by their percentages", 1, 4, {50, 50}, 20, 0.5, 20},
        {"an out-of-range percentage counts as its end", 0, 2, {150, -20}, 6, 0.5, 6},
        {"at the end", 4, 4, {}, 12, 1, 0},
        {"no time gone yet", 0, 4, {10}, 0, 0.025, std::nullopt},
        {"an empty batch", 0, 0, {}, 3, 0, std::nullopt},
    };
    for (const auto& c : kCases) {
        // All rows share the same assertions, so the label tells which row failed.
        SCOPED_TRACE(c.label);
        const BatchEstimate estimate = EstimateBatch(c.finished, c.count, c.running, c.elapsed);
        EXPECT_DOUBLE_EQ(estimate.fraction, c.fraction);
        EXPECT_EQ(estimate.secondsLeft, c.secondsLeft);
    }
}

}  // namespace
