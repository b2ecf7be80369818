#pragma once
// Owns a read descriptor of a regular file, opened so that nothing at the path can make the
// open wait (a FIFO, a device). Reading it is left to the holder.

#include <sys/types.h>

#include <string>

class RegularFile {
  public:
    // Not open when the path cannot be opened or leads to anything but a regular file.
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // The size when it was opened.
    off_t Size() const { return size_; }

  private:
    int fd_ = -1;
    off_t size_ = 0;
};
