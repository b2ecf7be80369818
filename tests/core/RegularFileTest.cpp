/*
 * Opens one path of each kind through RegularFile and checks that just a regular file, or a link
 * to one, ends up open. For those that open, the size and the first byte show that the descriptor
 * is readable from its start.
 */
#include "RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>

#include "TempDir.h"

namespace {

TEST(RegularFileTest, OpensOnlyRegularFilesAndNeverWaits) {
    TempDir dir;
    dir.Write("song.wav", "twelve bytes");
    std::filesystem::create_symlink(dir.File("song.wav"), dir.File("link.wav"));
    std::filesystem::create_directory(dir.File("folder.wav"));
    ASSERT_EQ(mkfifo(dir.File("fifo.wav").c_str(), 0644), 0);
    // Serves as the parent in "plain/song.wav", so that path fails because a component is no
    // directory, not because a name is missing.
    dir.Write("plain", "");
    const struct {
        const char* label;
        std::string path;
        bool opens;
    } kCases[] = {
        {"regular file", dir.File("song.wav"), true},
        {"link to a regular file", dir.File("link.wav"), true},
        {"folder", dir.File("folder.wav"), false},
        // A blocking open would wait here for a writer that never comes.
        {"FIFO without a writer", dir.File("fifo.wav"), false},
        {"device", "/dev/null", false},
        {"missing", dir.File("missing.wav"), false},
        {"folder is a file", dir.File("plain/song.wav"), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const RegularFile file(c.path);
        EXPECT_EQ(file.IsOpen(), c.opens);
        if (c.opens) {
            // "twelve bytes" is 12 bytes long. Through the link this is the size of the target,
            // not of the link itself.
            EXPECT_EQ(file.Size(), 12);
            char first = 0;
            EXPECT_EQ(read(file.Fd(), &first, 1), 1);
            EXPECT_EQ(first, 't');
        }
    }
}

}  // namespace
