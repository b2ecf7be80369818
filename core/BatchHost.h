#pragma once
// What the batch engine reads from the window, the one failure it reports there (its words are
// the window's), and what it reports of a batch's progress. Implemented by the main window and
// by the tests.

#include <cstddef>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "EncoderLauncher.h"
#include "FileResult.h"

// A launched file's place in its batch, among the matches the search found at its start.
struct BatchPlace {
    std::string name;
    std::size_t number = 0;  // from 1
    std::size_t count = 0;
};

// One file of a batch, and how the engine dealt with it.
struct FinishedFile {
    std::string name;
    FileResult result = FileResult::Converted;
    // The encoder location the user set, for a file whose encoder could not be started.
    std::string encoder = {};
    // For SoundDiffers: the second from which the MP3 does not hold the source's sound.
    std::uint32_t differsFrom = 0;

    bool operator==(const FinishedFile&) const = default;
};

class BatchHost {
  public:
    virtual ~BatchHost() = default;

    virtual CommandLine CurrentCommandLine() const = 0;
    virtual bool ReplaceOriginalChecked() const = 0;
    virtual int PriorityPosition() const = 0;
    // The source file `name`, in the folder being converted, could not be deleted. Modal:
    // returns when the user has closed the box.
    virtual void ShowEraseFailure(const std::string& name) = 0;

    // Right after the run for `place.name` was started.
    virtual void EncoderLaunched(RunId run, const BatchPlace& place) = 0;
    // The search is exhausted and its last file finished: every file of the batch, in order.
    // A batch that is stopped, replaced by a new one or matched nothing does not end here.
    virtual void BatchEnded(const std::vector<FinishedFile>& files) = 0;
};
