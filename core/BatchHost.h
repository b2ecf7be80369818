#pragma once
// What the batch engine reads from the window and the one failure it reports there; the words
// of the report are the window's. Implemented by the main window and by the tests.

#include <string>

#include "CommandLine.h"

class BatchHost {
  public:
    virtual ~BatchHost() = default;

    virtual CommandLine CurrentCommandLine() const = 0;
    virtual bool ReplaceOriginalChecked() const = 0;
    virtual int PriorityPosition() const = 0;
    // The source file `name`, in the folder being converted, could not be deleted. Modal:
    // returns when the user has closed the box.
    virtual void ShowEraseFailure(const std::string& name) = 0;
};
