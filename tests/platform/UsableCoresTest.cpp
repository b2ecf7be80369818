/*
 * Narrows the calling thread's affinity mask to one core, then to two where the machine allows it,
 * and expects UsableCores to return that number each time.
 */
#include "UsableCores.h"

#include <sched.h>

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(UsableCoresTest, CountsTheCoresTheAffinityMaskAllows) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    std::vector<int> allowed;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        if (CPU_ISSET(core, &all)) {
            allowed.push_back(core);
        }
    }
    // Fewer cores than the machine has, as `taskset` or a container leaves a program.
    for (std::size_t count = 1; count <= std::min<std::size_t>(allowed.size(), 2); ++count) {
        SCOPED_TRACE(count);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (std::size_t i = 0; i < count; ++i) {
            // Picks from the allowed cores, whose numbers need not start at 0.
            CPU_SET(allowed[i], &some);
        }
        ASSERT_EQ(sched_setaffinity(0, sizeof(some), &some), 0);
        EXPECT_EQ(UsableCores(), static_cast<int>(count));
    }
    // Restores the full mask, which would otherwise stay narrowed for later tests in this process.
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
}

}  // namespace
