#pragma once
// A small tmpfs mounted on a fresh folder for the life of the object: full or read-only on
// demand, so file operations fail even for root, who runs the tests in CI.

#include <string>

class TmpfsMount {
  public:
    TmpfsMount(std::string path, const std::string& size);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    // False where mounting is not allowed (not root): tests then skip.
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly();
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string size_;
    bool mounted_ = false;
};

// Marks a file immutable, which even root cannot delete or change, and lifts the mark again.
class ImmutableFile {
  public:
    explicit ImmutableFile(const std::string& path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool IsSet() const { return set_; }

  private:
    bool SetImmutable(bool on);

    int fd_;
    bool set_ = false;
};
