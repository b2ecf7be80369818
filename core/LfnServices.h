#pragma once
// The file services of the conversion: search, rename, delete and long-name conversion.
// Every call records its failure in the one shared flag that callers read afterwards.

#include <string>

#include "LfnFindData.h"

class LfnServices {
  public:
    static constexpr unsigned kDirectoryAttribute = 0x10;

    // Snapshots the pattern's folder: the names of its last component that match with `*` and
    // `?`, case-insensitively, sorted. Folders match only when `attributes` admits them.
    void LfnFindFirst(const std::string& pattern, unsigned attributes, TLfnFindData& findData);
    void LfnFindNext(TLfnFindData& findData);
    // Never replaces an existing file: an existing new name fails and leaves both as they were.
    void LfnRename(const std::string& oldName, const std::string& newName);
    // Removes one file; never a folder.
    void LfnDelete(const std::string& name);
    // The absolute, canonical form of an existing path; on failure the buffer keeps its text.
    const std::string& LfnLongName(const std::string& path);

    bool DosFailed() const { return dosFailed_; }

  private:
    bool dosFailed_ = false;
    std::string longNameBuffer_;
};
