/*
 * Splits the finished files, once and in the constructor, into a count of the converted and a list
 * of the kept, keeping their order, and words them on demand. Body puts the headline and the first
 * kept files into one sentence, while Lines gives each kept file a line of its own. Both word a
 * kept file through Kept, which joins its name with its Reason.
 */
#include "BatchSummary.h"

#include "EncoderContract.h"
#include "LocalFileName.h"

BatchSummary::BatchSummary(const std::vector<FinishedFile>& files) : total_(files.size()) {
    for (const FinishedFile& file : files) {
        if (file.result == FileResult::Converted) {
            ++converted_;
        } else {
            kept_.push_back(file);
        }
    }
}

QString BatchSummary::Body() const {
    if (kept_.empty()) {
        return Headline();
    }
    QStringList named;
    for (std::size_t i = 0; i < kept_.size() && named.size() < kNamedFiles; ++i) {
        named << Kept(kept_[i]);
    }
    QString list = named.join(QStringLiteral(", "));
    // With 12 kept files ten are named and this is 2; with ten or fewer it is 0 and nothing is
    // added.
    const int more = static_cast<int>(kept_.size()) - static_cast<int>(named.size());
    if (more > 0) {
        list = tr("%1 and %n more", nullptr, more).arg(list);
    }
    // Both texts go in with one call, so a "%2" inside a file name is not taken for a placeholder.
    return tr("%1; kept: %2").arg(Headline(), list);
}

QStringList BatchSummary::Lines() const {
    QStringList lines{Headline()};
    for (const FinishedFile& file : kept_) {
        lines << tr("kept: %1").arg(Kept(file));
    }
    return lines;
}

QString BatchSummary::Headline() const {
    // An empty list does not come in here, as 0 is not less than 0; it reads as 0 files converted.
    if (converted_ < total_) {
        return tr("%1 of %2 converted").arg(converted_).arg(total_);
    }
    // English needs a text of its own for one file; a translation gives every plural form of
    // the second.
    return total_ == 1 ? tr("1 file converted")
                       : tr("%n files converted", nullptr, static_cast<int>(total_));
}

QString BatchSummary::Kept(const FinishedFile& file) {
    return tr("%1 (%2)").arg(FromLocalFileName(file.name), Reason(file));
}

// A point in the sound as a player shows it: 0:12, or 1:02:03 past the hour.
QString BatchSummary::Clock(std::uint32_t seconds) {
    // The second % 60 pads to two digits, and the first drops whole hours, which are put in front
    // below.
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(seconds / 60 % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600) {
        return minutesAndSeconds;
    }
    // 3723 seconds give "2:03" above; padded to five characters that is "02:03", and with 3723 /
    // 3600 = 1 in front, "1:02:03".
    return QStringLiteral("%1:%2")
        .arg(seconds / 3600)
        .arg(minutesAndSeconds.rightJustified(5, QLatin1Char('0')));
}

// The switch has no default, so a compiler that checks enum switches can point out a result added
// without a text. Converted leaves it by the break and gets the empty string.
QString BatchSummary::Reason(const FinishedFile& file) {
    switch (file.result) {
        case FileResult::OptionNotNumeric:
            return tr("not started: an option is not a number");
        case FileResult::NotRegularFile:
            return tr("not a regular file");
        case FileResult::ProducedNameTaken:
            return tr("%1 already exists").arg(FromLocalFileName(ProducedName(file.name)));
        case FileResult::ProducedNameTooLong:
            return tr("name too long");
        case FileResult::FolderReadOnly:
            return tr("folder is read-only");
        case FileResult::FolderNotWritable:
            return tr("folder cannot be written");
        case FileResult::FolderGone:
            return tr("folder is gone");
        case FileResult::EncoderNotFound:
            return tr("encoder could not be started: %1 not found")
                .arg(FromLocalFileName(file.encoder));
        case FileResult::EncoderNotAProgram:
            return tr("encoder could not be started: %1 is not a program")
                .arg(FromLocalFileName(file.encoder));
        // Reads like ProducedNameTaken but names the final file. The engine gives this result
        // before encoding, when that name is already taken, and also after it, when the rename to
        // it fails.
        case FileResult::FinalNameTaken:
            return tr("%1 already exists")
                .arg(FromLocalFileName(FinalName(ProducedName(file.name))));
        case FileResult::EncoderFailed:
            return tr("encoder failed or was stopped");
        case FileResult::NotWholeMp3:
            return tr("output is not a whole MP3");
        case FileResult::Mp3Shorter:
            return tr("MP3 is shorter than the source");
        case FileResult::Mp3Longer:
            return tr("MP3 is longer than the source");
        case FileResult::LevelDiffers:
            return tr("MP3's level differs from the source");
        case FileResult::SourceUnreadable:
            return tr("source could not be read back");
        case FileResult::Mp3Unreadable:
            return tr("MP3 could not be read back");
        case FileResult::SoundDiffers:
            return tr("MP3 does not hold the source's sound from %1").arg(Clock(file.differsFrom));
        case FileResult::HeaderDamaged:
            return tr("source's header is damaged");
        case FileResult::DiskFull:
            return tr("disk full");
        // The engine has already renamed the output when it gives this result, so the final name
        // is the one to show.
        case FileResult::HeaderDisagrees:
            return tr("its header does not match its sound; %1 holds all of it")
                .arg(FromLocalFileName(FinalName(ProducedName(file.name))));
        case FileResult::SourceChanged:
            return tr("source changed during encoding");
        case FileResult::NotASoundFile:
            return tr("source is no WAV file");
        // The MP3 already has its final name here; only the deletion of the source failed.
        case FileResult::NotErased:
            return tr("source could not be deleted");
        case FileResult::Stopped:
            return tr("stopped");
        case FileResult::Converted:
            break;
    }
    return {};
}
