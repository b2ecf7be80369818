#include "StartInput.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("StartInput", text);
}

}  // namespace

StartInput ReadStartInput(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("FILE"), Tr("The WAV file to convert."),
                                 QStringLiteral("[FILE]"));
    // Options are answered before the window's application starts; only FILE is read here.
    parser.parse(arguments);
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        return {};
    }
    if (files.size() > 1) {
        return {{}, Tr("ondrix: only one FILE can be opened at a time")};
    }
    const QFileInfo file(files.constFirst());
    // What the input's file dialog would let the user choose: an existing file, not a folder.
    if (!file.isFile()) {
        return {{}, Tr("ondrix: not a file: %1").arg(files.constFirst())};
    }
    return {file.absoluteFilePath(), {}};
}
