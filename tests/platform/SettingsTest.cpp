#include "Settings.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "PathSized.h"
#include "ProfileFolderTest.h"
#include "TempDir.h"

namespace {

using SettingsTest = ProfileFolderTest;

const std::string kLong(300, 'x');

// Both keys through one room: Path always written, as shown unless the field still shows the
// path-sized start of the stored value; Jobs only when changed; every other byte kept.
TEST_F(SettingsTest, ReadsBothKeysAndSavesThemLineForLine) {
    const struct {
        const char* label;
        std::optional<std::string> before;
        std::string location;              // as read
        std::optional<std::string> shown;  // nullopt: the field left as it was filled
        int jobs;
        std::string after;
    } kCases[] = {
        {"no profile", std::nullopt, "lame", std::nullopt, 1, "[Ondrix]\nPath=lame\n"},
        {"both set beside another section", "[A]\r\nx=1\r\n[Ondrix]\r\nPath=/old\r\n", "/old",
         "/new", 4, "[A]\r\nx=1\r\n[Ondrix]\r\nPath=/new\r\nJobs=4\r\n"},
        {"a long location shown cut is kept whole", "[Ondrix]\nPath=" + kLong + "\nJobs=3\n", kLong,
         std::nullopt, 3, "[Ondrix]\nPath=" + kLong + "\nJobs=3\n"},
        {"a long location edited is saved as shown", "[Ondrix]\nPath=" + kLong + "\n", kLong,
         "/short", 1, "[Ondrix]\nPath=/short\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        WriteProfile(c.before);
        Settings settings(QString::fromStdString(ProfilePath()));
        EXPECT_EQ(settings.EncoderLocation().toStdString(), c.location);
        settings.SetShownEncoderLocation(c.shown ? QString::fromStdString(*c.shown)
                                                 : PathSized(settings.EncoderLocation()));
        settings.SetJobs(c.jobs);
        EXPECT_TRUE(settings.Save());
        EXPECT_EQ(ReadFile(ProfilePath()), c.after);
    }
}

TEST_F(SettingsTest, AFailedSaveSaysSoAndTriesAgainNextTime) {
    // A regular file where the profile's folder would have to be.
    dir_.Write("ondrix", "");
    Settings settings(QString::fromStdString(ProfilePath()));
    settings.SetShownEncoderLocation(QStringLiteral("/bin/lame"));
    settings.SetJobs(2);
    EXPECT_FALSE(settings.Save());
    std::filesystem::remove(dir_.File("ondrix"));
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(ReadFile(ProfilePath()), "[Ondrix]\nPath=/bin/lame\nJobs=2\n");
}

// Both keys live in one file, so only a location the file cannot hold fails on its own: a picked
// encoder whose name has a line break, which no profile line can keep.
TEST_F(SettingsTest, ALocationThatCannotBeStoredStillLetsJobsBeSaved) {
    WriteProfile("[Ondrix]\nPath=/old\n");
    Settings settings(QString::fromStdString(ProfilePath()));
    settings.SetShownEncoderLocation(QStringLiteral("/opt/new\nline/lame"));
    settings.SetJobs(4);
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(ReadFile(ProfilePath()), "[Ondrix]\nPath=/old\nJobs=4\n");
}

}  // namespace
