#pragma once
// What a drag onto the main window would give the input: one existing WAV file or one folder on
// this machine. Anything else is no input, and the window refuses the drag.

#include <QString>

class QMimeData;

struct DroppedInput {
    enum class Kind { None, WavFile, Folder };

    Kind kind = Kind::None;
    QString path;
};

DroppedInput ReadDroppedInput(const QMimeData* data);
