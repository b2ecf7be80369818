/*
 * Translates why a produced name could not be made, or how an encoder run ended, into the result
 * kept for that file.
 */
#include "FileResult.h"

FileResult ResultOf(CreateFailure failure) {
    switch (failure) {
        case CreateFailure::NameTooLong:
            return FileResult::ProducedNameTooLong;
        case CreateFailure::FolderReadOnly:
            return FileResult::FolderReadOnly;
        case CreateFailure::FolderNotWritable:
            return FileResult::FolderNotWritable;
        case CreateFailure::FolderGone:
            return FileResult::FolderGone;
        // None shares this exit, so a caller that passes a success gets ProducedNameTaken back.
        case CreateFailure::Exists:
        case CreateFailure::None:
            break;
    }
    return FileResult::ProducedNameTaken;
}

FileResult ResultOf(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::ProgramNotFound:
            return FileResult::EncoderNotFound;
        case RunOutcome::NotAProgram:
            return FileResult::EncoderNotAProgram;
        // Running and Succeeded would also come out as EncoderFailed, so the outcome must be
        // checked before calling.
        case RunOutcome::Running:
        case RunOutcome::Succeeded:
        case RunOutcome::Failed:
            break;
    }
    return FileResult::EncoderFailed;
}

bool EncoderNotStarted(FileResult result) {
    // EncoderFailed gives false, even when the system refused the process.
    return result == FileResult::EncoderNotFound || result == FileResult::EncoderNotAProgram;
}
