/*
 * Exercises JobsSetting on real profile files: how it reads the number of jobs, when it writes it
 * back, and what a failed write leaves behind. Each row writes its profile first and then builds a
 * new ProfileFile and JobsSetting on it, so nothing read for one row reaches the next. Results are
 * compared as raw bytes, which shows changes to line ends, blanks or other sections.
 */
#include "JobsSetting.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <optional>

#include "ProfileFile.h"
#include "ProfileFolderTest.h"
#include "TempDir.h"

namespace {

using JobsSettingTest = ProfileFolderTest;

// The result stays within 1 to 64: 65 is lowered to 64, while 0, -3 and anything that is not a
// whole number give 1. "2.5" is thus 1, not 2.
TEST_F(JobsSettingTest, ReadsTheNumberAsItStandsUpToTheMost) {
    const struct {
        const char* label;
        std::optional<std::string> content;
        int jobs;
    } kCases[] = {
        {"no profile", std::nullopt, 1},
        {"no entry", "[Ondrix]\nPath=lame\n", 1},
        {"one", "[Ondrix]\nJobs=1\n", 1},
        {"four, beside the path", "[Ondrix]\nPath=lame\nJobs=4\n", 4},
        {"key in other case, blanks", "[ondrix]\n  jobs = 12 \n", 12},
        {"the most", "[Ondrix]\nJobs=64\n", 64},
        {"more than the most", "[Ondrix]\nJobs=65\n", 64},
        {"zero", "[Ondrix]\nJobs=0\n", 1},
        {"negative", "[Ondrix]\nJobs=-3\n", 1},
        {"no number", "[Ondrix]\nJobs=all\n", 1},
        {"a fraction", "[Ondrix]\nJobs=2.5\n", 1},
        {"empty", "[Ondrix]\nJobs=\n", 1},
        {"in another section", "[Other]\nJobs=8\n", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        WriteProfile(c.content);
        ProfileFile profile(QString::fromStdString(ProfilePath()));
        EXPECT_EQ(JobsSetting(profile).Jobs(), c.jobs);
    }
}

// Changed is judged by the number as read, not by its text: "Jobs=100 " reads as 64, so setting 64
// leaves the line alone, trailing blank included. Setting 500 over 2 is a change and writes 64. An
// added entry follows the section's last key, before the blank line, with the file's own line
// ends.
TEST_F(JobsSettingTest, SavesOnlyAChangedNumberAndKeepsEveryOtherByte) {
    const struct {
        const char* label;
        std::optional<std::string> before;
        int jobs;
        std::optional<std::string> after;  // nullopt: still no profile
    } kCases[] = {
        {"unchanged, no profile", std::nullopt, 1, std::nullopt},
        {"unchanged, no entry", "[Ondrix]\r\nPath=lame\r\n", 1, "[Ondrix]\r\nPath=lame\r\n"},
        {"unchanged above the most", "[Ondrix]\nJobs=100 \n", 64, "[Ondrix]\nJobs=100 \n"},
        {"unchanged, no number", "[Ondrix]\nJobs = all\n", 1, "[Ondrix]\nJobs = all\n"},
        {"set, no profile", std::nullopt, 15, "[Ondrix]\nJobs=15\n"},
        {"added beside the path", "; caf\xe9\r\n[Ondrix]\r\nPath=lame\r\n\r\n[B]\r\n", 8,
         "; caf\xe9\r\n[Ondrix]\r\nPath=lame\r\nJobs=8\r\n\r\n[B]\r\n"},
        {"back to one", "[Ondrix]\nJobs=4\nPath=lame\n", 1, "[Ondrix]\nJobs=1\nPath=lame\n"},
        {"bounded when set", "[Ondrix]\nJobs=2\n", 500, "[Ondrix]\nJobs=64\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // With nullopt there must be no file, even after a row that wrote one.
        WriteProfile(c.before);
        ProfileFile profile(QString::fromStdString(ProfilePath()));
        JobsSetting setting(profile);
        setting.SetJobs(c.jobs);
        // Also true when there was nothing to write.
        EXPECT_TRUE(setting.Save());
        if (c.after) {
            EXPECT_EQ(ReadFile(ProfilePath()), *c.after);
        } else {
            EXPECT_FALSE(Exists(ProfilePath()));
        }
    }
}

TEST_F(JobsSettingTest, AFailedSaveSaysSoAndTriesAgainNextTime) {
    // A regular file where the profile's folder would have to be.
    dir_.Write("ondrix", "");
    ProfileFile profile(QString::fromStdString(ProfilePath()));
    JobsSetting setting(profile);
    setting.SetJobs(4);
    EXPECT_FALSE(setting.Save());
    std::filesystem::remove(dir_.File("ondrix"));
    // SetJobs() is not called again: the 4 must have stayed pending through the failed save. With
    // the obstacle removed, this save also has to create the folder.
    EXPECT_TRUE(setting.Save());
    EXPECT_EQ(ReadFile(ProfilePath()), "[Ondrix]\nJobs=4\n");
}

}  // namespace
