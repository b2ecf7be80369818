/*
 * Reports a batch without a window, in one of three forms: a line redrawn in place on a terminal,
 * a text line per file or a JSON object per file. FileDone keeps the counts from which ShowLine
 * and TimeLeft make the terminal's line; RunsChanged and a timer redraw it in between. AllDone
 * ends that line and prints the summary. Results go to out_, messages and the summary to err_, and
 * lineShown_ tells whether an unfinished line stands on the terminal.
 */
#include "BatchOutput.h"

#include <sys/stat.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <string>

#include "BatchSummary.h"
#include "EncoderContract.h"
#include "HeadlessBatch.h"
#include "LocalFileName.h"

namespace {

// The time left is told anew this often on a terminal.
constexpr std::chrono::seconds kRefresh{1};

// lstat does not follow links, so a dangling link counts as present. Any failure reads as absent.
bool Present(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Where the file's MP3 stands after the engine dealt with it; none where nothing of ours was
// made or kept.
std::optional<std::string> OutputOf(const FinishedFile& file) {
    // Only the last part of the path goes through FinalName: for "dir/x" the folder is "dir/" and
    // FinalName gets "x". Without a slash the folder is empty.
    const std::string produced = ProducedName(file.name);
    const std::size_t slash = produced.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : produced.substr(0, slash + 1);
    const std::string final = folder + FinalName(produced.substr(folder.size()));
    switch (file.result) {
        case FileResult::Converted:
        case FileResult::HeaderDisagrees:
        case FileResult::NotASoundFile:
        case FileResult::NotErased:
            return final;
        case FileResult::SourceChanged:
            // Found changed before the rename, or only when its source was to go.
            if (!Present(produced) && Present(final)) {
                return final;
            }
            // With both names present the produced one is reported, by the check below.
            [[fallthrough]];
        case FileResult::EncoderFailed:
        case FileResult::NotWholeMp3:
        case FileResult::Mp3Shorter:
        case FileResult::Mp3Longer:
        case FileResult::LevelDiffers:
        case FileResult::SourceUnreadable:
        case FileResult::Mp3Unreadable:
        case FileResult::FinalNameTaken:
        case FileResult::SoundDiffers:
        case FileResult::HeaderDamaged:
        case FileResult::DiskFull:
        case FileResult::Stopped:
            // An output the encoder left empty was removed.
            return Present(produced) ? std::optional(produced) : std::nullopt;
        // The disk is not asked here: a file standing under the produced name need not be this
        // batch's output.
        case FileResult::OptionNotNumeric:
        case FileResult::NotRegularFile:
        case FileResult::ProducedNameTaken:
        case FileResult::ProducedNameTooLong:
        case FileResult::FolderReadOnly:
        case FileResult::FolderNotWritable:
        case FileResult::FolderGone:
        case FileResult::EncoderNotFound:
        case FileResult::EncoderNotAProgram:
            break;
    }
    return std::nullopt;
}

// 75 gives "1:15". 3725 gives "2:05" first, padded to "02:05" behind the hour: "1:02:05".
QString Duration(qint64 seconds) {
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return seconds < 3600 ? minutesAndSeconds
                          : QStringLiteral("%1:%2")
                                .arg(seconds / 3600)
                                .arg(minutesAndSeconds.rightJustified(5, QLatin1Char('0')));
}

}  // namespace

BatchOutput::BatchOutput(const HeadlessBatch& batch, Form form, std::FILE* out, std::FILE* err)
    : batch_(batch), form_(form), out_(out), err_(err) {
    // TimeLeft measures its rate from here, so time spent before the first encoder starts counts
    // too.
    elapsed_.start();
    if (form_ == Form::TerminalLine) {
        connect(&refresh_, &QTimer::timeout, this, &BatchOutput::ShowLine);
        refresh_.start(kRefresh);
    }
}

// Kept files count as done as well. Both counters are raised before the line is drawn, so it shows
// this file already.
void BatchOutput::FileDone(const FinishedFile& file) {
    ++done_;
    doneBytes_ += batch_.BytesOf(file.name);
    const QString source = FromLocalFileName(file.name);
    // An empty reason stands for a converted file, in the text and in the JSON form.
    const QString reason = BatchSummary::Reason(file);
    switch (form_) {
        case Form::TerminalLine:
            ShowLine();
            return;
        case Form::Lines:
            // Both values go into one arg() call, so a "%2" within a file name is not taken for a
            // placeholder.
            Write(out_, (reason.isEmpty() ? tr("converted: %1").arg(source)
                                          : tr("kept: %1 (%2)").arg(source, reason)) +
                            u'\n');
            return;
        case Form::Json: {
            // Without an output the JSON holds null, not an empty string.
            const std::optional<std::string> output = OutputOf(file);
            const QJsonObject object{
                {QStringLiteral("source"), source},
                {QStringLiteral("output"),
                 output ? QJsonValue(FromLocalFileName(*output)) : QJsonValue()},
                {QStringLiteral("outcome"),
                 reason.isEmpty() ? QStringLiteral("converted") : QStringLiteral("kept")},
                {QStringLiteral("reason"), reason},
            };
            Write(out_,
                  QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n');
            return;
        }
    }
}

void BatchOutput::EraseFailed(const std::string& name) {
    const QString text = QCoreApplication::translate("TMainWindow", "%1 can not be erased")
                             .arg(FromLocalFileName(name));
    // Over the terminal's line, which is drawn again at once.
    if (lineShown_) {
        // Clears the progress line first; otherwise the message would be written into it.
        Write(out_, QStringLiteral("\r\033[K"));
    }
    Write(err_, QStringLiteral("ondrix: ") + text + u'\n');
    if (lineShown_) {
        ShowLine();
    }
}

void BatchOutput::RunsChanged() {
    if (form_ == Form::TerminalLine) {
        ShowLine();
    }
}

void BatchOutput::ShowLine() {
    const QString line = tr("%1 of %2 done, %3 running, %4 left")
                             .arg(done_)
                             .arg(batch_.FileCount())
                             .arg(batch_.RunningEncoders())
                             .arg(TimeLeft());
    // Back to the line's start, and whatever a longer line before left is cleared.
    Write(out_, u'\r' + line + QStringLiteral("\033[K"));
    lineShown_ = true;
}

// Scales the elapsed time by bytes left over bytes done: after 60 s with 30 of 120 MB done, 60 *
// 90 / 30 = 180 s, shown as "3:00". Files still being encoded count as not done.
QString BatchOutput::TimeLeft() const {
    // Nothing to measure by yet, and the division below would be by zero.
    if (doneBytes_ == 0) {
        return QStringLiteral("?");
    }
    const double seconds =
        static_cast<double>(elapsed_.elapsed()) / 1000.0 *
        static_cast<double>(batch_.ByteCount() - std::min(batch_.ByteCount(), doneBytes_)) /
        static_cast<double>(doneBytes_);
    // Adding 0.5 rounds to the nearest second: 59.6 becomes 60, shown as "1:00".
    return Duration(static_cast<qint64>(seconds + 0.5));
}

void BatchOutput::AllDone(const std::vector<FinishedFile>& files) {
    // Stopped first, so that no later tick draws a new line below the summary.
    refresh_.stop();
    if (lineShown_) {
        // Drawn once more with the final counts; the line break then leaves it standing.
        ShowLine();
        Write(out_, QStringLiteral("\n"));
    }
    // The window's summary, where the window prints it.
    for (const QString& line : BatchSummary(files).Lines()) {
        Write(err_, line + u'\n');
    }
    // The min keeps the difference from falling below zero. With 10 files in the batch and 7
    // reported, 3 were not started.
    const std::size_t notStarted = batch_.FileCount() - std::min(batch_.FileCount(), files.size());
    if (batch_.Interrupted() && notStarted > 0) {
        // tr() puts the number in place of %n and lets a translation choose its plural form.
        Write(err_, tr("interrupted: %n more not started", nullptr, static_cast<int>(notStarted)) +
                        u'\n');
    }
}

void BatchOutput::Write(std::FILE* stream, const QString& text) const {
    std::fputs(text.toLocal8Bit().constData(), stream);
    // The progress line has no line break and would otherwise wait in the buffer; flushing also
    // keeps out_ and err_ in order on a shared terminal.
    std::fflush(stream);
}
