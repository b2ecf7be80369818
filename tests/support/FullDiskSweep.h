#pragma once
// The real encoder on an ext4 disk that fills at the tail, once at each free size around its
// output's size: it loses frames, a frame's tail or its tag's update, and often exits 0. Owns
// the source, the output a roomy disk gets and the disk; what each run is held to is the test's.

#include <cstdint>
#include <functional>
#include <string>

#include "DiskCase.h"
#include "Ext4Image.h"
#include "TempDir.h"

class FullDiskSweep {
  public:
    // Writes `row`'s source in `scratch` and encodes it there; mounts the disk on `mountPoint`.
    FullDiskSweep(const TempDir& scratch, const std::string& mountPoint, const DiskCase& row);

    // False where the disk cannot be made (not root): the test then skips.
    bool Mounted() const { return disk_.Mounted(); }
    const std::string& Source() const { return source_; }
    const std::string& SourceBytes() const { return sourceBytes_; }
    // The output of the encoder on a roomy disk.
    const std::string& Whole() const { return whole_; }
    const std::string& DiskPath() const { return disk_.Path(); }

    // At each free size: `clear` takes away what the last run left, then the disk is filled to
    // leave that size and `run` runs inside a trace naming it, saying whether its output counted
    // as whole. Some runs must, and some must not.
    void Run(const std::function<void()>& clear, const std::function<bool()>& run);

  private:
    std::string source_;
    std::string sourceBytes_;
    std::string whole_;
    Ext4Image disk_;
};
