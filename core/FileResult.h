#pragma once
// How the engine dealt with one matched file, in the order its checks run. Every kind but
// Converted leaves the source where it was.

enum class FileResult {
    Converted,          // renamed to the final name; the source went if "replace original" was on
    NotRegularFile,     // a folder, FIFO, socket or device: never opened, nothing made for it
    ProducedNameTaken,  // something stood at the produced name: not launched, nothing touched
    EncoderFailed,      // not started, or ended other than with status 0: the output keeps its name
    // Exit status 0, but the output is cut or no MP3; an empty one is removed, any other keeps
    // its name.
    NotWholeMp3,
    // The read-back found the output wanting: it keeps its name, so that nobody takes it for
    // a good result.
    Mp3Shorter,
    Mp3Longer,
    LevelDiffers,
    SourceUnreadable,
    Mp3Unreadable,
    FinalNameTaken,   // a file of that name exists: the output keeps its name
    HeaderDisagrees,  // the MP3 holds all the sound and is renamed; the source's header is wrong
    SourceChanged,    // another file stands at the source's name than the one encoded
    NotAWav,          // the source does not start with a WAV or AIFF header
    NotErased,        // the source could not be deleted; the user was told
};
