#pragma once
// What a source file was when its run was launched: enough to tell, once the run is over, that
// the file at that name is still the one that was encoded. Deciding what follows is the caller's.

#include <sys/types.h>

#include <optional>
#include <string>

struct SourceIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    // Only a regular file is ever handed to the encoder: a FIFO would block it, and a folder or
    // device gives it nothing to encode.
    bool regularFile = false;

    bool operator==(const SourceIdentity&) const = default;
};

// Of the file a path leads to, links followed as the encoder follows them, without opening it;
// nullopt when none.
std::optional<SourceIdentity> IdentityOf(const std::string& path);
