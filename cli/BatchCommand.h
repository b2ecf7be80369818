#pragma once
// Reads `ondrix --batch [OPTION...] INPUT...`: the window's options as long options, with the
// window's first states as defaults, the batch's own switches and the inputs. What the inputs
// name and how the batch runs are left to others.

#include <QString>
#include <QStringList>

#include "CommandLineBuilder.h"

struct BatchRequest {
    // The encoder's options and location, as the untouched window would have them.
    EncoderOptions encoder;
    bool replaceOriginal = false;
    int priority = 4;
    int jobs = 1;
    bool recursive = false;
    bool json = false;
    QStringList inputs;
};

struct BatchCommand {
    enum class Kind { Run, Help, UsageError };
    Kind kind = Kind::UsageError;
    BatchRequest request;
    // The help for Help, the reason for UsageError.
    QString text;
};

// `arguments` as the program got them, its name first. The encoder location defaults to
// `storedEncoder` (the profile's), the number of encoders at once to `usableCores`.
BatchCommand ReadBatchCommand(const QStringList& arguments, const QString& storedEncoder,
                              int usableCores);
// Whether the command line asks for the batch without a window.
bool IsBatchCommandLine(int argc, char** argv);
