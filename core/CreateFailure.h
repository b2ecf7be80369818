#pragma once
// Why the file services could not make a new file at a name.

enum class CreateFailure {
    None,
    Exists,
    NameTooLong,
    FolderReadOnly,
    FolderNotWritable,
    FolderGone
};
