#pragma once
// What the batch engine reads from the window, the one failure it reports there (its words are
// the window's), and what it reports of a batch's progress. Implemented by the main window and
// by the tests; the values it hands over are BatchFiles'.

#include <string>
#include <vector>

#include "BatchFiles.h"
#include "CommandLine.h"
#include "EncoderLauncher.h"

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
    // Each file once the engine has dealt with it, in the order they finish. The window waits
    // for the batch's end; a front end without one tells each file as it comes.
    virtual void FileFinished(const FinishedFile& /*file*/) {}
    // The search is exhausted and its last file finished: every file of the batch, in order.
    // A batch that is stopped, replaced by a new one or matched nothing does not end here.
    virtual void BatchEnded(const std::vector<FinishedFile>& files) = 0;
};
