/*
 * Checks how a single entry of an INI profile is read and written, down to the exact bytes of the
 * file. Tables of cases put a profile on disk, run ProfileFile on it and compare both the value
 * read and the whole file afterwards. Writes that cannot succeed are tried on small mounted disks,
 * on paths taken by something else and on an immutable file; there the old content has to survive.
 * The cases share one path or mount point, so each has to clear away what the one before it left.
 */
#include "ProfileFile.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "ProfileFolderTest.h"
#include "TempDir.h"
#include "TmpfsMount.h"

namespace {

const QString kSection = QStringLiteral("Ondrix");
const QString kKey = QStringLiteral("Path");
// Several write cases store this same text, so reading it back does not prove that an entry was
// written; the comparison of the file's bytes does.
const QString kDefault = QStringLiteral("lame");

// Bytes that are not UTF-8 become U+FFFD here, so a std::string taken through Q and back may
// differ from the original.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no fixed order, and callers compare the result
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

using ProfileFileTest = ProfileFolderTest;

// The cases change the environment between calls in one process, so DefaultPath has to look at it
// anew each time. A relative XDG_CONFIG_HOME counts as unset, as an empty one does, and the path
// then falls back to .config under HOME.
TEST_F(ProfileFileTest, DefaultPathFollowsConfigHome) {
    setenv("HOME", dir_.Path().c_str(), 1);
    const std::string underHome = dir_.File(".config/ondrix/ondrix.ini");
    const struct {
        const char* label;
        const char* configHome;  // nullptr: unset
        std::string expected;
    } kCases[] = {
        {"set", "/srv/config", "/srv/config/ondrix/ondrix.ini"},
        {"unset", nullptr, underHome},
        {"empty", "", underHome},
        {"relative, so ignored", "config", underHome},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        if (c.configHome == nullptr) {
            unsetenv("XDG_CONFIG_HOME");
        } else {
            setenv("XDG_CONFIG_HOME", c.configHome, 1);
        }
        EXPECT_EQ(ProfileFile::DefaultPath().toStdString(), c.expected);
    }
    // The last case leaves a relative value behind, which later tests in this process would
    // otherwise inherit.
    unsetenv("XDG_CONFIG_HOME");
}

// Only the first section of the name counts, and in it the first entry of the key, both compared
// without regard to case. If that section lacks the key, a later [ondrix] with Path=/b is not
// searched and the default comes back. An entry with nothing after the equals sign is still an
// entry and gives an empty string, not the default. The case with control bytes passes a length
// because its NUL would otherwise end the string.
TEST_F(ProfileFileTest, ReadFindsEntryOrGivesDefault) {
    const struct {
        const char* label;
        std::optional<std::string> content;
        std::string expected;
    } kCases[] = {
        {"no file", std::nullopt, "lame"},
        {"empty file", "", "lame"},
        {"entry", "[Ondrix]\nPath=/usr/bin/lame\n", "/usr/bin/lame"},
        {"names in other case", "[ONDRIX]\npath=/opt/lame\n", "/opt/lame"},
        {"blanks around", "  [ Ondrix ]  \n  Path  =  my lame  \n", "my lame"},
        {"empty value", "[Ondrix]\nPath=\n", ""},
        {"quoted value", "[Ondrix]\nPath=\" my lame \"\n", " my lame "},
        {"entry in another section", "[Other]\nPath=/x\n", "lame"},
        {"entry before any section", "Path=/x\n[Ondrix]\n", "lame"},
        {"first of two", "[Ondrix]\nPath=/a\nPath=/b\n", "/a"},
        {"only the first of two sections counts",
         "[Ondrix]\nX=1\n[Other]\nPath=/o\n[ondrix]\nPath=/b\n", "lame"},
        {"first section's entry", "[Ondrix]\nPath=/a\n[Ondrix]\nPath=/b\n", "/a"},
        {"windows line ends", "[Ondrix]\r\nPath=C:\\lame.exe\r\n", "C:\\lame.exe"},
        {"comments, no final line end", "; a\n# b\n[Ondrix]\n;Path=/no\nPath=/yes", "/yes"},
        {"inline semicolon is value", "[Ondrix]\nPath=/a;b\n", "/a;b"},
        {"non-ASCII", "[Ondrix]\nPath=/opt/Mötley Crüe/lame\n", "/opt/Mötley Crüe/lame"},
        {"text after the section's bracket", "[Ondrix] ; main\nPath=/x\n", "/x"},
        {"byte order mark", "\xEF\xBB\xBF[Ondrix]\nPath=/x\n", "/x"},
        {"a line of words is passed over", "[Ondrix]\njust words\nPath=/x\n", "/x"},
        {"an entry without a key is passed over", "[Ondrix]\n=/no\nPath=/x\n", "/x"},
        {"a broken header starts no section", "[Ondrix]\n[Other\nPath=/x\n", "/x"},
        {"entry under a broken header only", "[Ondrix\nPath=/x\n", "lame"},
        {"control bytes on a line of their own", std::string("[Ondrix]\nPath=/x\n\0\x01\x02", 19),
         "/x"},
        {"Latin-1 byte in a comment", "; caf\xe9\n[Ondrix]\nPath=/x\n", "/x"},
        {"bytes that are not UTF-8 in the value", "[Ondrix]\nPath=/x\xff\n", "/x\xEF\xBF\xBD"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // Without content there must be no profile at all, whatever the case before has written.
        WriteProfile(c.content);
        const ProfileFile profile(Q(ProfilePath()));
        EXPECT_EQ(profile.ReadString(kSection, kKey, kDefault).toStdString(), c.expected);
        if (c.content) {
            EXPECT_EQ(ReadFile(ProfilePath()), *c.content) << "reading changed the file";
        }
    }
}

// A replaced entry keeps its line up to the equals sign, so "  PATH = /old" becomes "  PATH
// =/new". A new key goes after the last line of its section that is not blank, which keeps the
// blank line before the next header. A new section comes at the end of the file after a blank
// line, and added lines take the line ends the file already uses. A missing final line end is
// added only where a line has to follow it.
TEST_F(ProfileFileTest, WriteKeepsEveryOtherLine) {
    const struct {
        const char* label;
        std::optional<std::string> before;
        std::string value;
        std::string after;
    } kCases[] = {
        {"no file, no folder", std::nullopt, "lame", "[Ondrix]\nPath=lame\n"},
        {"other sections", "[Other]\nA=1\n; note\n", "lame",
         "[Other]\nA=1\n; note\n\n[Ondrix]\nPath=lame\n"},
        {"entry replaced in place",
         "[A]\nx=1\n[Ondrix]\n; where it is\nPath=/old\nMore=2\n\n[B]\ny=2\n", "/new",
         "[A]\nx=1\n[Ondrix]\n; where it is\nPath=/new\nMore=2\n\n[B]\ny=2\n"},
        {"key added to its section", "[Ondrix]\nOther=1\n\n[B]\ny=2\n", "lame",
         "[Ondrix]\nOther=1\nPath=lame\n\n[B]\ny=2\n"},
        {"key added to an empty section", "[Ondrix]\n[B]\ny=2\n", "lame",
         "[Ondrix]\nPath=lame\n[B]\ny=2\n"},
        {"spelling and indent kept", "[ondrix]\n  PATH = /old\n", "/new",
         "[ondrix]\n  PATH =/new\n"},
        {"windows line ends kept", "[A]\r\nx=1\r\n", "lame",
         "[A]\r\nx=1\r\n\r\n[Ondrix]\r\nPath=lame\r\n"},
        {"final line end added", "[A]\nx=1", "lame", "[A]\nx=1\n\n[Ondrix]\nPath=lame\n"},
        {"empty value", "[Ondrix]\nPath=/old\n", "", "[Ondrix]\nPath=\n"},
        {"blanks kept by quotes", std::nullopt, " my lame ", "[Ondrix]\nPath=\" my lame \"\n"},
        {"a line of words kept", "[A]\ngarbage\n", "lame", "[A]\ngarbage\n\n[Ondrix]\nPath=lame\n"},
        {"every other byte kept",
         "; caf\xe9 cr\xe8me\r\n[Ondrix]\r\njust words\r\n  path = /old  \r\nPath=/2\r\n"
         "[ONDRIX]\r\nPath=/3\r\n[Other]\r\nx=\xff\xfe",
         "/new",
         "; caf\xe9 cr\xe8me\r\n[Ondrix]\r\njust words\r\n  path =/new\r\nPath=/2\r\n"
         "[ONDRIX]\r\nPath=/3\r\n[Other]\r\nx=\xff\xfe"},
        {"key added to the first of two sections", "[Ondrix]\nA=1\n[Ondrix]\nPath=/b\n", "lame",
         "[Ondrix]\nA=1\nPath=lame\n[Ondrix]\nPath=/b\n"},
        {"key added after a last line without line end", "[Ondrix]", "lame",
         "[Ondrix]\nPath=lame\n"},
        {"last line replaced, still without line end", "[Ondrix]\nPath=/old", "/new",
         "[Ondrix]\nPath=/new"},
        {"section added after a windows last line without line end", "[A]\r\nx=1", "lame",
         "[A]\r\nx=1\r\n\r\n[Ondrix]\r\nPath=lame\r\n"},
        {"an entry that reads as the value is left alone", "[Ondrix]\n Path = \"/x\" \n", "/x",
         "[Ondrix]\n Path = \"/x\" \n"},
        {"an unchanged value keeps its bytes that are not UTF-8", "[Ondrix]\nPath=/opt/\xe9\n",
         "/opt/\xe9", "[Ondrix]\nPath=/opt/\xe9\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        WriteProfile(c.before);
        ProfileFile profile(Q(ProfilePath()));
        ASSERT_TRUE(profile.WriteString(kSection, kKey, Q(c.value)));
        EXPECT_EQ(ReadFile(ProfilePath()), c.after);
        // The expected value goes through Q as well, because ReadString cannot give back bytes
        // that are not UTF-8. For "/opt/\xe9" both sides hold U+FFFD in place of E9; the stored
        // entry thus already reads as the new value, and its line stays as it is.
        EXPECT_EQ(profile.ReadString(kSection, kKey, kDefault).toStdString(),
                  Q(c.value).toStdString());
    }
}

// These values would change on the way if they were stored or parsed carelessly: outer blanks are
// trimmed unless quoted, and quotes that belong to the value must not be taken for the ones that
// protect blanks. All writes go to the same entry, so each also replaces the value before it.
TEST_F(ProfileFileTest, ValuesReadBackAsWritten) {
    ProfileFile profile(Q(ProfilePath()));
    for (const char* value : {"", "  ", " lead", "trail ", "\"quoted\"", "\"", "a=b", "C:\\x;y",
                              "[not a section]", "/opt/Mötley Crüe/lame --preset"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(profile.WriteString(kSection, kKey, QString::fromUtf8(value)));
        EXPECT_EQ(profile.ReadString(kSection, kKey, kDefault).toStdString(), value);
    }
}

// Adds a small disk of its own to the profile tests, for failures that need a full or read-only
// file system.
class ProfileWriteFailureTest : public ProfileFileTest {
  protected:
    // A disk mounted for the case; its folder holds the profile.
    TmpfsMount& Disk(const std::string& size) {
        disk_.reset();  // unmounts first: a new mount on the same folder would be undone
        disk_ = std::make_unique<TmpfsMount>(dir_.File("disk"), size);
        return *disk_;
    }
    // Writes blocks until the disk takes no more. The flush after each block matters: stdio
    // buffers its output, so fwrite alone could report success for data that no longer fits.
    static void FillUp(const std::string& path) {
        FILE* filler = std::fopen(path.c_str(), "wb");
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }

    // Being a member of the derived class, it is destroyed before the fixture's folder, so the
    // disk is unmounted before the folder that holds its mount point goes.
    std::unique_ptr<TmpfsMount> disk_;
};

// The profile's folder cannot be created while a file has its name. The write has to report that
// and leave the file alone.
TEST_F(ProfileWriteFailureTest, FolderIsARegularFile) {
    dir_.Write("ondrix", "a file where the folder should be");
    ProfileFile profile(Q(ProfilePath()));
    EXPECT_FALSE(profile.WriteString(kSection, kKey, kDefault));
    EXPECT_EQ(ReadFile(dir_.File("ondrix")), "a file where the folder should be");
}

// Something other than a file at the profile's path reads as a missing profile and refuses the
// write. The type is checked afterwards because renaming a new file over a pipe would succeed and
// replace it.
TEST_F(ProfileWriteFailureTest, ProfileIsNotARegularFile) {
    const struct {
        const char* label;
        std::function<bool(const std::string&)> make;
        std::filesystem::file_type type;
    } kCases[] = {
        {"folder",
         [](const std::string& path) {
             // True only if a folder was really created, so a leftover from an earlier case would
             // fail the assertion.
             return std::filesystem::create_directories(path + "/inside");
         },
         std::filesystem::file_type::directory},
        // Opening a pipe without a writer would block for good.
        {"pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
         std::filesystem::file_type::fifo},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        WriteProfile(std::nullopt);
        // mkfifo creates no parent folders, so the profile's folder has to be there first.
        std::filesystem::create_directories(dir_.File("ondrix"));
        ASSERT_TRUE(c.make(ProfilePath()));
        ProfileFile profile(Q(ProfilePath()));
        EXPECT_EQ(profile.ReadString(kSection, kKey, kDefault).toStdString(), "lame");
        EXPECT_FALSE(profile.WriteString(kSection, kKey, QStringLiteral("/x")));
        EXPECT_EQ(std::filesystem::status(ProfilePath()).type(), c.type);
    }
}

// A profile larger than the room left on its disk, so that writing it in place would cut it
// short, and a new value longer than that room.
std::string LargeProfile() {
    // Path stands near the top, so a longer value moves everything behind it and the whole file
    // has to be written anew.
    std::string text = "[Ondrix]\nPath=/old\n[Other]\n";
    for (int i = 0; text.size() < 64 * 1024; ++i) {
        text += "Key" + std::to_string(i) + "=some value that the user keeps\n";
    }
    return text;
}

// Whatever makes the write fail, three things must hold afterwards: the file has its old bytes,
// the old value is still read, and the folder has no additional entry. The value with a line break
// fails on a healthy disk, because its second line would become a section header of its own.
TEST_F(ProfileWriteFailureTest, OldFileStaysWhole) {
    const std::string small = "[Other]\nA=1\n[Ondrix]\nPath=/old\n";
    const struct {
        const char* label;
        std::string size;
        bool readOnly;
        bool fill;
        std::string old;
        QString value;
    } kCases[] = {
        {"read-only disk", "1m", true, false, small, QStringLiteral("/new")},
        {"full disk, profile larger than the room left", "256k", false, true, LargeProfile(),
         u'/' + QString(8 * 1024, u'x')},
        {"value with a line break", "1m", false, false, small, QStringLiteral("/new\n[Evil]")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        TmpfsMount& disk = Disk(c.size);
        if (!disk.Mounted()) {
            // This leaves the whole test, not just the case, so the later cases do not run either.
            GTEST_SKIP() << "mounting needs root";
        }
        const std::string path = disk.Path() + "/ondrix.ini";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fputs(c.old.c_str(), file);
        std::fclose(file);
        // The order of these steps matters: the old profile needs its room before the filler takes
        // the rest, and nothing can be put on the disk once it is read-only.
        if (c.fill) {
            FillUp(disk.Path() + "/filler");
        }
        if (c.readOnly) {
            ASSERT_TRUE(disk.MakeReadOnly());
        }
        ProfileFile profile(Q(path));
        EXPECT_FALSE(profile.WriteString(kSection, kKey, c.value));
        EXPECT_EQ(ReadFile(path), c.old);
        EXPECT_EQ(profile.ReadString(kSection, kKey, kDefault).toStdString(), "/old");
        // In sorted order, as FolderEntries returns the names.
        const std::vector<std::string> expected =
            c.fill ? std::vector<std::string>{"filler", "ondrix.ini"}
                   : std::vector<std::string>{"ondrix.ini"};
        EXPECT_EQ(FolderEntries(disk.Path()), expected) << "a temporary file was left behind";
        // The reference disk is dangling from here on.
        disk_.reset();
    }
}

// Since the file cannot be written, success for "/old" shows that WriteString compares the value
// first and leaves the file alone when nothing changes. "/new" needs a real write and fails. The
// lines before the section also show that words and control bytes do not keep the entry from being
// found.
TEST_F(ProfileWriteFailureTest, ImmutableProfileIsKeptAndAnUnchangedValueNeedsNoWrite) {
    const std::string text = "not a profile at all\n\x01\x02\n[Ondrix]\nPath=/old\n";
    WriteProfile(text);
    // The mark comes after the profile is written, because it would block that write too.
    ImmutableFile immutable(ProfilePath());
    if (!immutable.IsSet()) {
        GTEST_SKIP() << "the immutable mark needs root and a file system that has it";
    }
    ProfileFile profile(Q(ProfilePath()));
    EXPECT_EQ(profile.ReadString(kSection, kKey, kDefault).toStdString(), "/old");
    EXPECT_TRUE(profile.WriteString(kSection, kKey, QStringLiteral("/old")));
    EXPECT_FALSE(profile.WriteString(kSection, kKey, QStringLiteral("/new")));
    EXPECT_EQ(ReadFile(ProfilePath()), text);
}

}  // namespace
