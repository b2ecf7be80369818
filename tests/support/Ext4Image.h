#pragma once
// A small ext4 file system in an image file, mounted through a loop device for the life of the
// object, that can be filled to leave a given free space: a real disk's way of filling up.

#include <cstdint>
#include <string>
#include <vector>

class Ext4Image {
  public:
    // The image lives at `image`, mounted on the folder `mountPoint`, which is created. Root,
    // who runs the tests, may write into the `reservedPercent` kept back from other users.
    Ext4Image(const std::string& image, std::string mountPoint, int reservedPercent = 0);
    ~Ext4Image();
    Ext4Image(const Ext4Image&) = delete;
    Ext4Image& operator=(const Ext4Image&) = delete;

    // False where making or mounting it is not allowed (not root): tests then skip.
    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return mountPoint_; }
    // Takes space with a filler file until about `bytes` are free, and returns what is free.
    std::uint64_t LeaveFree(std::uint64_t bytes);
    // Free sizes to leave for an output of `bytes`: block by block from four blocks short of it
    // to one more, then one with room enough. Near the output's size whether it fits depends on
    // when the file system writes back what it has reserved, which a busy machine delays.
    static std::vector<std::uint64_t> FreeSizesAround(std::uint64_t bytes);

  private:
    std::string mountPoint_;
    bool mounted_ = false;
};
