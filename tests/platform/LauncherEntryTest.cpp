/*
 * Shows fractions through a LauncherEntry on a private bus and compares what a recording taskbar
 * heard with a table. Each case has its own bus and taskbar, so no update leaks into the next.
 */
#include "LauncherEntry.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "PrivateBus.h"
#include "QuietTest.h"
#include "RecordingTaskbar.h"

namespace {

class LauncherEntryTest : public QuietTest {};

// What the taskbar heard, as fractions, with nullopt for a progress taken off.
std::vector<std::optional<double>> Heard(const RecordingTaskbar& taskbar) {
    std::vector<std::optional<double>> heard;
    for (const TaskbarUpdate& update : taskbar.Updates()) {
        EXPECT_EQ(update.application, "application://org.ondrix.Ondrix.desktop");
        heard.push_back(update.visible ? std::optional(update.progress) : std::nullopt);
    }
    return heard;
}

// Small steps add up: after 0.2, 0.2099 is dropped, yet 0.2101, only 0.0002 further, is heard. The
// end is heard though just 0.005 above 0.995, but its repeat is not.
TEST_F(LauncherEntryTest, SendsEachHundredthTheEndAndTheClear) {
    const struct {
        const char* label;
        std::vector<double> shown;
        bool cleared;
        std::vector<std::optional<double>> heard;
    } kCases[] = {
        {"a batch to its end",
         {0.0, 0.004, 0.009, 0.01, 0.5, 0.995, 1.0, 1.0},
         true,
         {0.0, 0.01, 0.5, 0.995, 1.0, std::nullopt}},
        {"a step just under a hundredth, then just over",
         {0.2, 0.2099, 0.2101},
         true,
         {0.2, 0.2101, std::nullopt}},
        {"nothing shown: nothing to clear", {}, true, {}},
        {"the entry gone mid-batch takes its progress along", {0.3}, false, {0.3, std::nullopt}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        PrivateBus bus;
        ASSERT_TRUE(bus.Running());
        RecordingTaskbar taskbar(bus);
        {
            // Destroyed before the updates are read, so the case without Clear() still expects a
            // closing nullopt.
            LauncherEntry entry(bus.Client());
            for (const double fraction : c.shown) {
                entry.ShowProgress(fraction);
            }
            if (c.cleared) {
                entry.Clear();
                // A second clear must add nothing: the tables expect one nullopt at most.
                entry.Clear();
            }
        }
        bus.Settle();
        // Compared exactly, so 0.2101 arriving as 0.21 would fail.
        EXPECT_EQ(Heard(taskbar), c.heard);
    }
}

}  // namespace
