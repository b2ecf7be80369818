#include "StartInput.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <filesystem>

#include "LocalFileName.h"

namespace {

// A file manager may hand the file over as a file URL.
QString NameOfArgument(const QString& argument) {
    if (argument.startsWith(QLatin1String("file:"))) {
        const QString path = LocalFileOfUrl(QUrl(argument));
        if (!path.isEmpty()) {
            return path;
        }
    }
    return argument;
}

// Absolute against the folder started in, by the names' own bytes, "." and ".." resolved.
QString AbsoluteName(const QString& name) {
    if (QDir::isAbsolutePath(name)) {
        return QDir::cleanPath(name);
    }
    const QString folder = FromLocalFileName(std::filesystem::current_path().string());
    return QDir::cleanPath(folder + u'/' + name);
}

}  // namespace

void AddFileArgument(QCommandLineParser& parser) {
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QCoreApplication::translate("StartInput",
                                    "Start with FILE as the input, as if chosen with its \"...\"."),
        QStringLiteral("[FILE]"));
}

StartInput ReadStartInput(const QStringList& arguments) {
    QCommandLineParser parser;
    AddFileArgument(parser);
    // Qt's own options are gone by now and --help and --version were answered, so any option
    // left is unknown; "--" ends the options, as Qt's parser has it.
    if (!parser.parse(arguments)) {
        return {{},
                QCoreApplication::applicationName() + QStringLiteral(": ") + parser.errorText()};
    }
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        return {};
    }
    if (files.size() > 1) {
        return {{},
                QCoreApplication::translate("StartInput",
                                            "ondrix: only one FILE can be opened at a time")};
    }
    const QString name = NameOfArgument(files.constFirst());
    // What the input's file dialog would let the user choose: an existing file, not a folder.
    if (!IsLocalFile(name)) {
        return {{},
                QCoreApplication::translate("StartInput", "ondrix: not a file: %1")
                    .arg(files.constFirst())};
    }
    return {AbsoluteName(name), {}};
}
