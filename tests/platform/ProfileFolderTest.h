#pragma once
// A fixture with a temporary folder for the profile, which sits in a folder of its own that
// exists only once something is written.

#include <gtest/gtest.h>
#include <filesystem>
#include <optional>
#include <string>

#include "TempDir.h"

class ProfileFolderTest : public testing::Test {
  protected:
    std::string ProfilePath() const { return dir_.File("ondrix/ondrix.ini"); }
    // Writes the profile, or removes it and its folder for nothing.
    void WriteProfile(const std::optional<std::string>& content) {
        std::filesystem::remove_all(dir_.File("ondrix"));
        if (content) {
            std::filesystem::create_directories(dir_.File("ondrix"));
            dir_.Write("ondrix/ondrix.ini", *content);
        }
    }

    TempDir dir_;
};
