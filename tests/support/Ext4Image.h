#pragma once
// A small ext4 file system in an image file, mounted through a loop device for the life of the
// object, that can be filled to leave a given free space: a real disk's way of filling up.

#include <cstdint>
#include <string>

class Ext4Image {
  public:
    // The image lives at `image`, mounted on the folder `mountPoint`, which is created.
    Ext4Image(const std::string& image, std::string mountPoint);
    ~Ext4Image();
    Ext4Image(const Ext4Image&) = delete;
    Ext4Image& operator=(const Ext4Image&) = delete;

    // False where making or mounting it is not allowed (not root): tests then skip.
    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return mountPoint_; }
    // Takes space with a filler file until about `bytes` are free, and returns what is free.
    std::uint64_t LeaveFree(std::uint64_t bytes);

  private:
    std::string mountPoint_;
    bool mounted_ = false;
};
