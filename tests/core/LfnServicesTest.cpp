/*
 * Runs the file services against real folders and checks both the outcome and what is left on
 * disk. A test calls one service and then asks DosFailed, which speaks for the latest call: a
 * success clears an earlier failure. The shared concern is that no user file is lost, so refused
 * calls are followed by a look at the names and contents that must have survived. Tests that need
 * a special file system mount one, and skip where they cannot.
 */
#include "LfnServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <optional>

#include "Ext4Image.h"
#include "NoReplaceRefused.h"
#include "TempDir.h"
#include "TmpfsMount.h"

namespace {

// With this mask a search returns folders as well as files; with 0x20, used below, `folder.wav`
// drops out.
constexpr unsigned kAllEntries = 0x3F;

std::vector<std::string> AllMatches(LfnServices& services, const std::string& pattern,
                                    unsigned attributes = kAllEntries) {
    std::vector<std::string> names;
    TLfnFindData findData;
    // DosFailed ends the loop both when nothing matches and when the names run out, so either way
    // the caller just gets the names found, possibly none.
    for (services.LfnFindFirst(pattern, attributes, findData); !services.DosFailed();
         services.LfnFindNext(findData)) {
        names.push_back(findData.cFileName);
    }
    return names;
}

// GoogleTest builds a new fixture for each test. Within a test the one `services_` object keeps
// its state between calls, such as the running search and the last long name.
class LfnServicesTest : public testing::Test {
  protected:
    TempDir dir_;
    LfnServices services_;
};

TEST_F(LfnServicesTest, FindMatchesLastComponentCaseInsensitivelyInNameOrder) {
    for (const char* name : {"b.wav", "A.WAV", "c.Wav", "notes.txt", ".hidden.wav"}) {
        dir_.Write(name, "x");
    }
    std::filesystem::create_directory(dir_.File("folder.wav"));
    EXPECT_EQ(AllMatches(services_, dir_.File("*.WAV")),
              (std::vector<std::string>{".hidden.wav", "A.WAV", "b.wav", "c.Wav", "folder.wav"}));
    EXPECT_EQ(AllMatches(services_, dir_.File("*.WAV"), 0x20),
              (std::vector<std::string>{".hidden.wav", "A.WAV", "b.wav", "c.Wav"}));
    EXPECT_EQ(AllMatches(services_, dir_.File("B.WAV")), (std::vector<std::string>{"b.wav"}));
}

TEST_F(LfnServicesTest, FindNeverReturnsDotEntriesAndFailsWithoutMatch) {
    // The folder is empty, so only "." and ".." could have matched here.
    EXPECT_EQ(AllMatches(services_, dir_.File("*")), std::vector<std::string>{});
    TLfnFindData findData;
    services_.LfnFindFirst(dir_.File("*.wav"), kAllEntries, findData);
    EXPECT_TRUE(services_.DosFailed());
    // A missing folder is reported in the same way as a folder without a match.
    services_.LfnFindFirst(dir_.File("missing/*.wav"), kAllEntries, findData);
    EXPECT_TRUE(services_.DosFailed());
}

TEST_F(LfnServicesTest, FindWorksFromSnapshotTakenAtFirstCall) {
    dir_.Write("1.wav", "x");
    dir_.Write("3.wav", "x");
    TLfnFindData findData;
    services_.LfnFindFirst(dir_.File("*.wav"), kAllEntries, findData);
    ASSERT_FALSE(services_.DosFailed());
    EXPECT_EQ(findData.cFileName, "1.wav");
    // "2.wav" would sort between the two names already there. The next call must still give
    // "3.wav", so files that appear during a search do not join it.
    dir_.Write("2.wav", "new");
    dir_.Write("1.wav.mp3", "output");
    services_.LfnFindNext(findData);
    ASSERT_FALSE(services_.DosFailed());
    EXPECT_EQ(findData.cFileName, "3.wav");
    services_.LfnFindNext(findData);
    EXPECT_TRUE(services_.DosFailed());
}

TEST_F(LfnServicesTest, FindTakesFolderLiterally) {
    // The folder's own name is full of pattern characters. Only the part after the last slash may
    // act as a pattern.
    std::filesystem::create_directory(dir_.File("[x]*?"));
    dir_.Write("[x]*?/song.wav", "x");
    EXPECT_EQ(AllMatches(services_, dir_.File("[x]*?/*.wav")),
              (std::vector<std::string>{"song.wav"}));
}

// A folder's entries: a file as its content, a symbolic link as "-> " and its target.
using Listing = std::map<std::string, std::string>;

void Lay(const TempDir& dir, const Listing& entries) {
    for (const auto& [name, content] : entries) {
        // The arrow marks a link, so no file laid out here may have content that starts with it.
        if (content.starts_with("-> ")) {
            std::filesystem::create_symlink(content.substr(3), dir.File(name));
        } else {
            dir.Write(name, content);
        }
    }
}

Listing ListingOf(const TempDir& dir) {
    Listing entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // The link test has to come first: reading goes through a link to its target, and a link
        // to nothing has no content to read.
        entries[name] = entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry).string()
                                           : ReadFile(entry.path().string());
    }
    return entries;
}

// Where the file system refuses the no-replace flag, the fallback must keep the same promise.
TEST_F(LfnServicesTest, RenameNeverReplacesWhetherOrNotTheFileSystemHonoursNoReplace) {
    const struct {
        const char* label;
        Listing before;
        const char* from;
        const char* to;
        bool fails;
        Listing after;
    } kCases[] = {
        {"onto an existing file",
         {{"a.wav.mp3", "new"}, {"a.mp3", "old"}},
         "a.wav.mp3",
         "a.mp3",
         true,
         {{"a.wav.mp3", "new"}, {"a.mp3", "old"}}},
        {"onto a link to nothing",
         {{"a.wav.mp3", "new"}, {"a.mp3", "-> gone"}},
         "a.wav.mp3",
         "a.mp3",
         true,
         {{"a.wav.mp3", "new"}, {"a.mp3", "-> gone"}}},
        {"onto a free name",
         {{"a.wav.mp3", "new"}},
         "a.wav.mp3",
         "a.mp3",
         false,
         {{"a.mp3", "new"}}},
        {"a missing file", {}, "missing", "other", true, {}},
    };
    for (const bool refused : {false, true}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(refused ? "flag refused, " : "flag honoured, ") + c.label);
            // A new folder for each pass, since a successful rename leaves other names behind than
            // the next pass starts from.
            const TempDir dir;
            Lay(dir, c.before);
            // DosFailed is asked inside the callable, so that the verdict travels back as its
            // return value, 1 for failure.
            const auto rename = [&] {
                services_.LfnRename(dir.File(c.from), dir.File(c.to));
                return services_.DosFailed() ? 1 : 0;
            };
            // An empty result means the refusal could not be set up, which is different from a
            // rename that failed.
            const std::optional<int> failed =
                refused ? RunWithNoReplaceRefused(rename) : std::optional<int>(rename());
            if (!failed) {
                GTEST_SKIP() << "this machine cannot refuse the no-replace flag to a process";
            }
            EXPECT_EQ(*failed == 1, c.fails);
            // A reported failure is not enough: both names must still be there with their old
            // contents, and a link must still be a link.
            EXPECT_EQ(ListingOf(dir), c.after);
        }
    }
}

TEST_F(LfnServicesTest, DeleteRemovesOneWritableFileButNoFolderOrPattern) {
    const std::string file = dir_.Write("a.wav", "x");
    dir_.Write("b.wav", "x");
    std::filesystem::create_directory(dir_.File("folder"));

    // The pattern is taken as a file name, and no such file exists. Were it expanded, both `.wav`
    // files would be gone.
    services_.LfnDelete(dir_.File("*.wav"));
    EXPECT_TRUE(services_.DosFailed());
    services_.LfnDelete(dir_.File("folder"));
    EXPECT_TRUE(services_.DosFailed());
    EXPECT_TRUE(Exists(dir_.File("folder")));

    // Read-only to its owner: kept, as a file with the read-only attribute is.
    chmod(file.c_str(), 0444);
    // Linux lets a file be unlinked by whoever may write to its folder, whatever the file's own
    // mode, so this refusal has to come from a look at that mode.
    services_.LfnDelete(file);
    EXPECT_TRUE(services_.DosFailed());
    EXPECT_TRUE(Exists(file));

    // Write-only: the owner's write bit is what counts, and the file need not be readable.
    chmod(file.c_str(), 0200);
    services_.LfnDelete(file);
    EXPECT_FALSE(services_.DosFailed());
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Exists(dir_.File("b.wav")));
}

TEST_F(LfnServicesTest, DeleteAndRenameFailInReadOnlyFolder) {
    // A read-only mount stops root as well, which permission bits on a folder would not.
    TmpfsMount folder(dir_.File("ro"), "64k");
    if (!folder.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    const std::string source = dir_.Write("ro/a.wav", "source");
    const std::string produced = dir_.Write("ro/a.wav.mp3", "output");
    // Comes after both files are written, as nothing can be created in the folder from here on.
    ASSERT_TRUE(folder.MakeReadOnly());

    services_.LfnRename(produced, dir_.File("ro/a.mp3"));
    EXPECT_TRUE(services_.DosFailed());
    services_.LfnDelete(source);
    EXPECT_TRUE(services_.DosFailed());
    EXPECT_EQ(ReadFile(source), "source");
    EXPECT_EQ(ReadFile(produced), "output");
}

TEST_F(LfnServicesTest, LongNameIsAbsoluteAndCleanWithLinksKeptOrKeepsBuffer) {
    std::filesystem::create_directories(dir_.File("long folder/sub"));
    dir_.Write("long folder/song name.wav", "x");
    std::filesystem::create_directory_symlink(dir_.File("long folder"), dir_.File("link"));
    const std::string picked = dir_.File("link/song name.wav");

    // `sub/..`, the single dot and the doubled slash disappear, but `link` is not replaced by
    // `long folder`: the user keeps seeing the path that was picked.
    EXPECT_EQ(services_.LfnLongName(dir_.File("link/sub/.././/song name.wav")), picked);
    EXPECT_FALSE(services_.DosFailed());
    const auto previous = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back right after the relative
    // name is resolved.
    std::filesystem::current_path(dir_.Path());
    EXPECT_EQ(services_.LfnLongName("link/sub/"), dir_.File("link/sub"));
    std::filesystem::current_path(previous);
    EXPECT_FALSE(services_.DosFailed());
    // On failure the result is still the previous long name. A caller must therefore ask DosFailed
    // and cannot tell from the text.
    EXPECT_EQ(services_.LfnLongName(dir_.File("missing.wav")), dir_.File("link/sub"));
    EXPECT_TRUE(services_.DosFailed());
}

TEST_F(LfnServicesTest, PickedNameIsTakenLiterally) {
    // Holds names that differ only in case, so the temporary folder must lie on a case-sensitive
    // file system.
    for (const char* name :
         {"q?.wav", "q1.wav", "qx.wav", "Song.wav", "SONG.WAV", "star*.wav", "starry.wav"}) {
        dir_.Write(name, "x");
    }
    // A name that exists exactly as spelt matches itself alone; otherwise it is a pattern that
    // ignores case. So `q?.wav` finds one file, while `Q?.WAV`, which does not exist, finds three.
    // Results come in byte order, capitals first: "SONG.WAV", "Song.wav", "q1.wav".
    const struct {
        const char* pattern;
        std::vector<std::string> matches;
    } kCases[] = {
        {"q?.wav", {"q?.wav"}},
        {"Q?.WAV", {"q1.wav", "q?.wav", "qx.wav"}},
        {"Song.wav", {"Song.wav"}},
        {"song.wav", {"SONG.WAV", "Song.wav"}},
        {"star*.wav", {"star*.wav"}},
        {"*.WAV",
         {"SONG.WAV", "Song.wav", "q1.wav", "q?.wav", "qx.wav", "star*.wav", "starry.wav"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(AllMatches(services_, dir_.File(c.pattern)), c.matches);
    }
}

TEST_F(LfnServicesTest, CreateNewMakesAnEmptyFileOnlyWhereNothingStands) {
    dir_.Write("file.mp3", "earlier");
    dir_.Write("elsewhere.mp3", "precious");
    std::filesystem::create_symlink(dir_.File("elsewhere.mp3"), dir_.File("link.mp3"));
    // A create that followed this link would make `nowhere.mp3`, a file nobody named.
    std::filesystem::create_symlink(dir_.File("nowhere.mp3"), dir_.File("dangling.mp3"));
    std::filesystem::create_directory(dir_.File("folder.mp3"));
    const auto before = FolderContents(dir_.Path());
    for (const char* taken : {"file.mp3", "link.mp3", "dangling.mp3", "folder.mp3"}) {
        SCOPED_TRACE(taken);
        EXPECT_EQ(services_.LfnCreateNew(dir_.File(taken)), CreateFailure::Exists);
        EXPECT_TRUE(services_.DosFailed());
    }
    // One comparison after all four refusals: `elsewhere.mp3` still holds its text, and no target
    // has appeared for the dangling link.
    EXPECT_EQ(FolderContents(dir_.Path()), before);

    // Fixes the mode whatever umask the tests run under: 0666 without the bits of 027 is 0640. The
    // umask is process-wide, so it is restored at once.
    const mode_t umaskBefore = umask(027);
    EXPECT_EQ(services_.LfnCreateNew(dir_.File("new.mp3")), CreateFailure::None);
    umask(umaskBefore);
    EXPECT_FALSE(services_.DosFailed());
    struct stat info;
    ASSERT_EQ(lstat(dir_.File("new.mp3").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(info.st_size, 0);
}

TEST_F(LfnServicesTest, DeleteEmptyRemovesOnlyAnEmptyRegularFile) {
    dir_.Write("empty.mp3", "");
    dir_.Write("written.mp3", "x");
    // The link leads to an empty file, so a size check that followed it would wrongly pass. It
    // must be judged as a link.
    std::filesystem::create_symlink(dir_.File("empty.mp3"), dir_.File("link.mp3"));
    std::filesystem::create_directory(dir_.File("folder.mp3"));
    for (const char* kept : {"written.mp3", "link.mp3", "folder.mp3", "missing.mp3"}) {
        SCOPED_TRACE(kept);
        services_.LfnDeleteEmpty(dir_.File(kept));
        EXPECT_TRUE(services_.DosFailed());
    }
    services_.LfnDeleteEmpty(dir_.File("empty.mp3"));
    EXPECT_FALSE(services_.DosFailed());
    // The link now points to nothing but is still there, and the folder, listed as "/", is
    // untouched.
    EXPECT_EQ(FolderContents(dir_.Path()),
              (std::map<std::string, std::string>{{"written.mp3", "x"},
                                                  {"link.mp3", "-> " + dir_.File("empty.mp3")},
                                                  {"folder.mp3", "/"}}));
}

// What is free to a user who is not root decides, within a KiB either side of the bound; the
// reserve that root, who runs the tests, could still fill does not count.
TEST_F(LfnServicesTest, NoRoomBelowSixtyFourKibFreeToUsers) {
    constexpr std::uint64_t kKib = 1024;
    const struct {
        const char* label;
        int reservedPercent;
        std::uint64_t freeKib;
        bool noRoom;
    } kCases[] = {
        {"a KiB under the bound", 0, 63, true},
        {"at the bound", 0, 64, false},
        {"a KiB over the bound", 0, 65, false},
        {"under the bound, with more kept back for root", 5, 63, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        // Declared before the disk and so destroyed after it, as the image and its mount point lie
        // inside this folder.
        const TempDir scratch;
        Ext4Image disk(scratch.File("disk.img"), scratch.File("disk"), c.reservedPercent);
        if (!disk.Mounted()) {
            GTEST_SKIP() << "mounting a disk image needs root";
        }
        // Rows are only 1 KiB apart, so they prove something only if exactly the requested space
        // is left free.
        ASSERT_EQ(disk.LeaveFree(c.freeKib * kKib), c.freeKib * kKib);
        // The bound itself still counts as room: 65,536 free bytes pass and 64,512 do not. The
        // file asked about has not been created; its path only tells which disk is meant.
        EXPECT_EQ(services_.LfnNoRoom(disk.Path() + "/song.wav.mp3"), c.noRoom);
        if (c.reservedPercent > 0) {
            // The room refused is real: root can still write several times the bound.
            const int fd = open((disk.Path() + "/root.bin").c_str(), O_WRONLY | O_CREAT, 0644);
            // posix_fallocate returns its error instead of setting errno, and 0 means that the 256
            // KiB, four times the bound, were really reserved.
            EXPECT_EQ(posix_fallocate(fd, 0, 256 * kKib), 0);
            close(fd);
        }
    }
}

}  // namespace
