// The marquee's arithmetic, tick by tick.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "MarqueeState.h"

namespace {

struct MarqueeCase {
    std::string name;
    std::vector<int> lengths;  // the text length at each tick; the last one repeats
    int ticks;
    std::vector<int> positions;  // ScrollPos after each tick
};

std::vector<int> RunTicks(const MarqueeCase& c, std::vector<int>* steps) {
    MarqueeState marquee;
    std::vector<int> positions;
    for (int tick = 0; tick < c.ticks; ++tick) {
        const size_t at = std::min<size_t>(tick, c.lengths.size() - 1);
        steps->push_back(marquee.Tick(c.lengths[at]));
        positions.push_back(marquee.ScrollPos());
    }
    return positions;
}

std::vector<int> Ramp(int from, int to) {
    std::vector<int> values;
    for (int v = from; from <= to ? v <= to : v >= to; v += from <= to ? 1 : -1) {
        values.push_back(v);
    }
    return values;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MarqueeStateTest, PositionsTickByTick) {
    const std::vector<MarqueeCase> cases = {
        {"empty text alternates between 1 and 0", {0}, 6, {1, 0, 1, 0, 1, 0}},
        {"31 characters alternate too", {31}, 4, {1, 0, 1, 0}},
        {"32 characters reach 2", {32}, 6, {1, 2, 1, 0, 1, 2}},
        {"50 characters: 20 ticks out, 20 back, then out again",
         {50},
         42,
         Concat(Concat(Ramp(1, 20), Ramp(19, 0)), {1, 2})},
        // Shortened at position 3: the step flips every tick, so it never returns to 0.
        {"a shortened text leaves it between two neighbours",
         {50, 50, 50, 10},
         8,
         {1, 2, 3, 4, 3, 4, 3, 4}},
    };
    for (const MarqueeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> steps;
        EXPECT_EQ(RunTicks(c, &steps), c.positions);
        // Each tick scrolls by the step it then adds to the position.
        int position = 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            position += steps[i];
            EXPECT_EQ(position, c.positions[i]) << "tick " << i;
        }
    }
}

TEST(MarqueeStateTest, StepFollowsDirection) {
    MarqueeState marquee;
    EXPECT_EQ(marquee.ScrollStep(), 1);
    marquee.Tick(0);
    EXPECT_EQ(marquee.ScrollStep(), -1);
    marquee.Tick(0);
    EXPECT_EQ(marquee.ScrollStep(), 1);
}

}  // namespace
