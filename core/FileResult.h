#pragma once
// How the engine dealt with one matched file, in the order its checks run. Every kind but
// Converted leaves the source where it was.

#include "CreateFailure.h"
#include "EncoderLauncher.h"

enum class FileResult {
    Converted,          // renamed to the final name; the source went if "replace original" was on
    OptionNotNumeric,   // not launched: the command line was an error text
    NotRegularFile,     // a folder, FIFO, socket or device: never opened, nothing made for it
    ProducedNameTaken,  // something stood at the produced name: not launched, nothing touched
    // The produced name could not be made, so nothing was launched:
    ProducedNameTooLong,  // longer than the folder's file system allows
    FolderReadOnly,       // on a file system mounted read-only
    FolderNotWritable,    // refused for another reason (permissions, a locked folder, a full disk)
    FolderGone,           // the folder no longer exists
    EncoderNotFound,      // the encoder location names no program
    EncoderNotAProgram,   // it names something that cannot be run
    // Not run at all (the system refused a process), or ended other than with status 0 or was
    // stopped: the output keeps its name.
    EncoderFailed,
    // Exit status 0, but the output is cut or no MP3; an empty one is removed, any other keeps
    // its name.
    NotWholeMp3,
    // Another file stands at the source's name than the one encoded: the output keeps its name.
    SourceChanged,
    // The read-back found the output wanting: it keeps its name, so that nobody takes it for
    // a good result.
    Mp3Shorter,
    Mp3Longer,
    LevelDiffers,
    SourceUnreadable,
    Mp3Unreadable,
    SoundDiffers,   // from some second on, it is not the source's sound
    HeaderDamaged,  // the source's header hides its sound: nothing to compare the MP3 with
    // The run failed or its output is cut, and the output's file system had no room left.
    DiskFull,
    FinalNameTaken,   // a file of that name exists: the output keeps its name
    HeaderDisagrees,  // the MP3 holds all the sound and is renamed; the source's header is wrong
    NotASoundFile,    // the source does not start with a WAV or AIFF header
    NotErased,        // the source could not be deleted; the user was told
    // The batch was interrupted while the file was in flight: whatever the encoder left keeps
    // the produced name.
    Stopped,
};

// For a file whose produced name could not be made (any failure but None).
FileResult ResultOf(CreateFailure failure);
// For a file whose run ended in any outcome but Succeeded.
FileResult ResultOf(RunOutcome outcome);
// The encoder could not be started at all.
bool EncoderNotStarted(FileResult result);
