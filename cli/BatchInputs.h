#pragma once
// Turns the inputs of `ondrix --batch` into the patterns the engine searches, one batch each: a
// file is its own pattern, a folder its WAV files as "make batch" takes them (and each
// subfolder's, when recursive), a pattern is taken as the window's input takes it. What the
// engine then finds in each is left to it.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

struct BatchInputs {
    std::vector<std::string> patterns;
    // The first input that names nothing, for the usage error; empty when all were found.
    QString missing;
};

BatchInputs ReadBatchInputs(const QStringList& inputs, bool recursive);
