#include "AnswerCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "DesktopIdentity.h"
#include "StartInput.h"

namespace {

void Print(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

}  // namespace

std::optional<int> AnswerCommandLine(int& argc, char** argv) {
    // A core application needs no display, so the answers come even where no window could open.
    // It is gone again before the window's application is made.
    const QCoreApplication core(argc, argv);
    SetApplicationIdentity();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("AnswerCommandLine", "Converts WAV files to MP3 with lame."));
    // Qt's --help-all would list the window's options, which are not known here.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("AnswerCommandLine", "Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // Only listed: main() takes a command line with it elsewhere before this is reached.
    parser.addOption(QCommandLineOption(
        QStringLiteral("batch"),
        QCoreApplication::translate(
            "AnswerCommandLine",
            "Converts without a window; ondrix --batch --help lists its options.")));
    AddFileArgument(parser);
    // Qt's own options (-platform, -display and the like) are not known here; they are not
    // errors, since the window's application takes them.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help)) {
        Print(parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        Print(QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() +
              u'\n');
        return 0;
    }
    return std::nullopt;
}
