#pragma once
// The file services of the conversion: search, create, rename, delete and long-name conversion.
// No other code creates, renames or deletes a user's file. Every call records its failure in
// the one shared flag that callers read afterwards.

#include <string>

#include "CreateFailure.h"
#include "LfnFindData.h"

class LfnServices {
  public:
    static constexpr unsigned kDirectoryAttribute = 0x10;

    // Snapshots the pattern's folder. A last component that names an existing entry exactly is
    // the only match; otherwise the names that match it with `*` and `?`, case-insensitively,
    // sorted. Folders match only when `attributes` admits them.
    void LfnFindFirst(const std::string& pattern, unsigned attributes, TLfnFindData& findData);
    void LfnFindNext(TLfnFindData& findData);
    // Creates an empty file that did not exist, never through a link, and closes it again.
    // Says why it failed, so that the user learns what to change.
    CreateFailure LfnCreateNew(const std::string& name);
    // Never replaces an existing file: an existing new name fails and leaves both as they were.
    void LfnRename(const std::string& oldName, const std::string& newName);
    // Removes one file; never a folder, nor a file whose owner may not write it (read-only).
    void LfnDelete(const std::string& name);
    // Removes a regular file only while it is empty, so no written byte can go with it.
    void LfnDeleteEmpty(const std::string& name);
    // Whether the file system that holds `path` (a file or a name to be) has no room left:
    // less free than an encoder's write. Sets no failure flag.
    bool LfnNoRoom(const std::string& path) const;
    // Whether anything stands at `name`, a link even to nothing included: what a rename that
    // never replaces would refuse. Sets no failure flag.
    bool LfnNameTaken(const std::string& name) const;
    // The absolute, cleaned form of an existing path, its links kept as they are; on failure
    // the buffer keeps its text.
    const std::string& LfnLongName(const std::string& path);

    bool DosFailed() const { return dosFailed_; }

  private:
    bool dosFailed_ = false;
    std::string longNameBuffer_;
};
