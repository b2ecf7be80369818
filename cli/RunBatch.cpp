#include "RunBatch.h"

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "BatchCommand.h"
#include "BatchInputs.h"
#include "BatchOutput.h"
#include "HeadlessBatch.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "StopSignals.h"
#include "UsableCores.h"

namespace {

constexpr int kAllConverted = 0;
constexpr int kSomeKept = 1;
constexpr int kUsageError = 2;
// The shell's convention for a program ended by a signal.
constexpr int kSignalled = 128;

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int UsageError(const QString& reason) {
    Print(stderr, QStringLiteral("ondrix: ") + reason + u'\n' +
                      QCoreApplication::translate("RunBatch", "Try 'ondrix --batch --help'.") +
                      u'\n');
    return kUsageError;
}

// The encoder location the window would show at start; never written back from here.
QString StoredEncoder() {
    return Settings(ProfileFile::DefaultPath()).EncoderLocation();
}

BatchOutput::Form FormOf(const BatchRequest& request) {
    if (request.json) {
        return BatchOutput::Form::Json;
    }
    return isatty(STDOUT_FILENO) ? BatchOutput::Form::TerminalLine : BatchOutput::Form::Lines;
}

int ExitStatus(const std::vector<FinishedFile>& files) {
    for (const FinishedFile& file : files) {
        if (file.result != FileResult::Converted) {
            return kSomeKept;
        }
    }
    return kAllConverted;
}

}  // namespace

int RunBatch(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ondrix"));
    ProcessLauncher::RestoreChildSignal();
    // A reader of the output that went away must not end the batch halfway through.
    signal(SIGPIPE, SIG_IGN);
    // Before any encoder runs, so that none of them can outlive an unnoticed stop.
    const StopSignals stops;

    const BatchCommand command =
        ReadBatchCommand(QCoreApplication::arguments(), StoredEncoder(), UsableCores());
    if (command.kind == BatchCommand::Kind::Help) {
        Print(stdout, command.text);
        return kAllConverted;
    }
    if (command.kind == BatchCommand::Kind::UsageError) {
        return UsageError(command.text);
    }
    const BatchInputs inputs = ReadBatchInputs(command.request.inputs, command.request.recursive);
    if (!inputs.missing.isEmpty()) {
        return UsageError(QCoreApplication::translate("RunBatch", "no such file or folder: %1")
                              .arg(inputs.missing));
    }

    HeadlessBatch batch(command.request, inputs.patterns);
    BatchOutput output(batch, FormOf(command.request), stdout, stderr);
    QObject::connect(&batch, &HeadlessBatch::FileDone, &output, &BatchOutput::FileDone);
    QObject::connect(&batch, &HeadlessBatch::EraseFailed, &output, &BatchOutput::EraseFailed);
    QObject::connect(&batch, &HeadlessBatch::RunsChanged, &output, &BatchOutput::RunsChanged);
    int status = kAllConverted;
    QObject::connect(
        &batch, &HeadlessBatch::AllDone, &output, [&](const std::vector<FinishedFile>& files) {
            output.AllDone(files);
            status = stops.Received() != 0 ? kSignalled + stops.Received() : ExitStatus(files);
            QCoreApplication::exit(status);
        });
    QObject::connect(&stops, &StopSignals::Arrived, &batch, &HeadlessBatch::Interrupt);
    // From within the loop, so that a batch that finds nothing can end it.
    QTimer::singleShot(0, &batch, &HeadlessBatch::Start);
    QCoreApplication::exec();
    return status;
}
