#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.

#include <map>
#include <string>

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const;
    // Writes `content` to File(name) and returns that path.
    std::string Write(const std::string& name, const std::string& content) const;

  private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// Everything under `folder` by relative name: a file's bytes, "-> target" for a link, "/" for a
// folder, whose entries follow as "folder/name", "|" for a FIFO and "?" for a socket or device,
// none of them opened. Lets a test state every byte left behind.
std::map<std::string, std::string> FolderContents(const std::string& folder);
