#pragma once
// The input the program is started with: the one FILE of its command line, a name or a file URL,
// made absolute against the folder it was started in, since a running instance it is handed to
// stands elsewhere. Qt's own options are taken off by the application object before this reads
// the arguments, which are decoded from their bytes as file names are.

#include <QString>
#include <QStringList>

class QCommandLineParser;

struct StartInput {
    QString path;   // empty without a FILE
    QString error;  // set for an unknown option, or when the command line names no single
                    // existing file
};

StartInput ReadStartInput(const QStringList& arguments);
// FILE as the command line's help lists it.
void AddFileArgument(QCommandLineParser& parser);
