// What tells a source apart from the file that stood at its name when its run was launched.
#include "SourceIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "TempDir.h"

namespace {

constexpr timespec kModified{1'600'000'000, 100};

void SetModified(const std::string& path, timespec modified) {
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void Overwrite(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

// Each row changes "song.wav" (4 bytes, modified at kModified) after its identity was taken,
// or leaves its content alone, and says whether the file still counts as the same.
TEST(SourceIdentityTest, TheSameFileOnlyWhileNeitherItsPlaceNorItsContentChanged) {
    const struct {
        const char* label;
        std::function<void(const TempDir&, const std::string& song)> change;
        bool same;
    } kCases[] = {
        {"untouched", {}, true},
        {"read", [](const TempDir&, const std::string& song) { ReadFile(song); }, true},
        {"made read-only",
         [](const TempDir&, const std::string& song) { chmod(song.c_str(), 0444); }, true},
        {"linked under a second name",
         [](const TempDir& dir, const std::string& song) {
             std::filesystem::create_hard_link(song, dir.File("other.wav"));
         },
         true},
        {"grown",
         [](const TempDir&, const std::string& song) {
             std::ofstream(song, std::ios::app) << "more";
         },
         false},
        {"rewritten at its size, a second later",
         [](const TempDir&, const std::string& song) {
             Overwrite(song, "SONG");
             SetModified(song, {kModified.tv_sec + 1, kModified.tv_nsec});
         },
         false},
        {"rewritten at its size within the same second",
         [](const TempDir&, const std::string& song) {
             Overwrite(song, "SONG");
             SetModified(song, {kModified.tv_sec, kModified.tv_nsec + 1});
         },
         false},
        // Same size and times, as `touch -r` leaves them: only the file itself tells.
        {"replaced by a copy carrying its times",
         [](const TempDir& dir, const std::string& song) {
             const std::string copy = dir.Write("copy.wav", "SONG");
             SetModified(copy, kModified);
             std::filesystem::rename(copy, song);
         },
         false},
        {"removed", [](const TempDir&, const std::string& song) { std::filesystem::remove(song); },
         false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const TempDir dir;
        const std::string song = dir.Write("song.wav", "song");
        SetModified(song, kModified);
        const std::optional<SourceIdentity> before = IdentityOf(song);
        ASSERT_TRUE(before);
        if (c.change) {
            c.change(dir, song);
        }
        EXPECT_EQ(IdentityOf(song) == before, c.same);
    }
}

// A link is followed as the encoder follows it; only a regular file at its end counts as one.
TEST(SourceIdentityTest, WhatAPathLeadsTo) {
    const TempDir dir;
    const std::string song = dir.Write("song.wav", "song");
    ASSERT_EQ(mkfifo(dir.File("fifo.wav").c_str(), 0644), 0);
    std::filesystem::create_directory(dir.File("folder.wav"));
    std::filesystem::create_symlink(song, dir.File("link.wav"));
    std::filesystem::create_symlink(dir.File("fifo.wav"), dir.File("link-to-fifo.wav"));
    std::filesystem::create_symlink(dir.File("missing.wav"), dir.File("dangling.wav"));
    const struct {
        const char* name;
        std::optional<bool> regularFile;  // nothing: no file there at all
    } kCases[] = {
        {"song.wav", true},
        {"link.wav", true},
        {"fifo.wav", false},
        {"link-to-fifo.wav", false},
        {"folder.wav", false},
        {"dangling.wav", std::nullopt},
        {"missing.wav", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::optional<SourceIdentity> identity = IdentityOf(dir.File(c.name));
        ASSERT_EQ(identity.has_value(), c.regularFile.has_value());
        if (identity) {
            EXPECT_EQ(identity->regularFile, *c.regularFile);
        }
    }
    ASSERT_TRUE(IdentityOf(song));
    EXPECT_EQ(IdentityOf(song)->size, 4);
    EXPECT_EQ(IdentityOf(dir.File("link.wav")), IdentityOf(song));
}

}  // namespace
