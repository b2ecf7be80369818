#pragma once
// How the engine dealt with one matched file, in the order its checks run. Every kind but
// Converted leaves the source where it was.

enum class FileResult {
    Converted,          // renamed to the final name; the source went if "replace original" was on
    ProducedNameTaken,  // something stood at the produced name: not launched, nothing touched
    EncoderFailed,      // not started, or ended other than with status 0: the output keeps its name
    NotWholeMp3,        // exit status 0, but the output is cut or no MP3: it keeps its name
    FinalNameTaken,     // a file of that name exists: the output keeps its name
    SourceChanged,      // another file stands at the source's name than the one encoded
    NotAWav,            // the source does not start with a WAV or AIFF header
    NotErased,          // the source could not be deleted; the user was told
};
