/*
 * Feeds lists of finished files to BatchSummary and checks the two texts it makes from them. Body
 * is one sentence that names at most ten kept files and counts the rest, while Lines gives the
 * count first and then a line for each kept file. The helpers build long numbered inputs and the
 * matching expected wording, so that the rows around the limit of ten stay short. Exact strings
 * are compared, so a change to a reason's wording has to be made in this table as well.
 */
#include "BatchSummary.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// GoogleTest finds this overload through QString's own namespace, so it stands outside the unnamed
// namespace below; moved in there, it would no longer be found. It makes a failed comparison show
// readable quoted text, also for the strings inside a QStringList.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Names count from 1, so a count of 12 gives 1.wav to 12.wav, all with the same result. A count of
// 0 gives an empty list.
std::vector<FinishedFile> Numbered(int count, FileResult result) {
    std::vector<FinishedFile> files;
    for (int i = 1; i <= count; ++i) {
        files.push_back({std::to_string(i) + ".wav", result});
    }
    return files;
}

// Both ends are included: 1 to 10 gives ten entries. The wording is the one for EncoderFailed, so
// it fits only files that Numbered made with that result.
QStringList FailedLines(int from, int to) {
    QStringList lines;
    for (int i = from; i <= to; ++i) {
        lines << QStringLiteral("%1.wav (encoder failed or was stopped)").arg(i);
    }
    return lines;
}

// Needed because Body says "kept: " once before its whole list, while Lines repeats it for each
// kept file.
QStringList Prefixed(const QString& prefix, const QStringList& lines) {
    QStringList prefixed;
    for (const QString& line : lines) {
        prefixed << prefix + line;
    }
    return prefixed;
}

TEST(BatchSummaryTest, SaysHowManyWereConvertedAndWhyEachOtherWasKept) {
    // One more failure than Body will name. The converted file comes last and makes the total 12,
    // so the expected count is 1 of 12 with 11 kept.
    std::vector<FinishedFile> eleven = Numbered(11, FileResult::EncoderFailed);
    eleven.push_back({"12.wav", FileResult::Converted});
    // Each row holds one input and both expected texts. When nothing was kept, the two agree: a
    // plain count, with "file" for one and "files" for twelve.
    const struct {
        const char* label;
        // The third value of an entry is the encoder named in the two "could not be started"
        // reasons. The fourth is a position in seconds, used by SoundDiffers: 12 reads as 0:12,
        // and 3725, which is 3600 + 2 * 60 + 5, as 1:02:05.
        std::vector<FinishedFile> files;
        // In the row with every reason, 14 of 15 files are kept, so ten are named and "and 4 more"
        // follows. Exactly ten kept files get no such ending. A name holding %1 must come through
        // unchanged, which chained QString::arg calls would break by filling it with a later
        // value.
        QString body;
        // No limit applies here: the row with eleven kept files expects twelve lines, the count
        // and then all eleven.
        QStringList lines;
    } kCases[] = {
        {"one file",
         {{"SONG.WAV", FileResult::Converted}},
         "1 file converted",
         {"1 file converted"}},
        {"twelve files",
         Numbered(12, FileResult::Converted),
         "12 files converted",
         {"12 files converted"}},
        {"every reason",
         {{"good.wav", FileResult::Converted},
          {"bad option.wav", FileResult::OptionNotNumeric},
          {"taken.wav", FileResult::ProducedNameTaken},
          {"long.wav", FileResult::ProducedNameTooLong},
          {"cd.wav", FileResult::FolderReadOnly},
          {"locked folder.wav", FileResult::FolderNotWritable},
          {"gone.wav", FileResult::FolderGone},
          {"no lame.wav", FileResult::EncoderNotFound, "/opt/my lame"},
          {"lame is text.wav", FileResult::EncoderNotAProgram, "lame"},
          {"failed.wav", FileResult::EncoderFailed},
          {"cut.wav", FileResult::NotWholeMp3},
          {"final.wav", FileResult::FinalNameTaken},
          {"moved.wav", FileResult::SourceChanged},
          {"text.wav", FileResult::NotASoundFile},
          {"locked.wav", FileResult::NotErased}},
         "1 of 15 converted; kept: bad option.wav (not started: an option is not a number), "
         "taken.wav (taken.wav.mp3 already exists), long.wav (name too long), cd.wav (folder is "
         "read-only), locked folder.wav (folder cannot be written), gone.wav (folder is gone), no "
         "lame.wav (encoder could not be started: /opt/my lame not found), lame is text.wav "
         "(encoder could not be started: lame is not a program), failed.wav (encoder failed or "
         "was stopped), cut.wav (output is not a whole MP3) and 4 more",
         {"1 of 15 converted", "kept: bad option.wav (not started: an option is not a number)",
          "kept: taken.wav (taken.wav.mp3 already exists)", "kept: long.wav (name too long)",
          "kept: cd.wav (folder is read-only)",
          "kept: locked folder.wav (folder cannot be written)", "kept: gone.wav (folder is gone)",
          "kept: no lame.wav (encoder could not be started: /opt/my lame not found)",
          "kept: lame is text.wav (encoder could not be started: lame is not a program)",
          "kept: failed.wav (encoder failed or was stopped)",
          "kept: cut.wav (output is not a whole MP3)", "kept: final.wav (final.mp3 already exists)",
          "kept: moved.wav (source changed during encoding)",
          "kept: text.wav (source is no WAV file)",
          "kept: locked.wav (source could not be deleted)"}},
        {"every reason of the read-back, the match and an interrupted batch",
         {{"fifo.wav", FileResult::NotRegularFile},
          {"short.wav", FileResult::Mp3Shorter},
          {"long.wav", FileResult::Mp3Longer},
          {"loud.wav", FileResult::LevelDiffers},
          {"odd.wav", FileResult::SourceUnreadable},
          {"bad.wav", FileResult::Mp3Unreadable},
          {"rescued.wav", FileResult::HeaderDisagrees},
          {"halted.wav", FileResult::Stopped}},
         "0 of 8 converted; kept: fifo.wav (not a regular file), short.wav (MP3 is shorter than "
         "the source), long.wav (MP3 is longer than the source), loud.wav (MP3's level differs "
         "from the source), odd.wav (source could not be read back), bad.wav (MP3 could not be "
         "read back), rescued.wav (its header does not match its sound; rescued.mp3 holds all "
         "of it), halted.wav (stopped)",
         {"0 of 8 converted", "kept: fifo.wav (not a regular file)",
          "kept: short.wav (MP3 is shorter than the source)",
          "kept: long.wav (MP3 is longer than the source)",
          "kept: loud.wav (MP3's level differs from the source)",
          "kept: odd.wav (source could not be read back)",
          "kept: bad.wav (MP3 could not be read back)",
          "kept: rescued.wav (its header does not match its sound; rescued.mp3 holds all of it)",
          "kept: halted.wav (stopped)"}},
        {"the sound, the header and the disk",
         {{"tune.wav", FileResult::SoundDiffers, "", 12},
          {"hour.wav", FileResult::SoundDiffers, "", 3725},
          {"bent.aif", FileResult::HeaderDamaged},
          {"full.wav", FileResult::DiskFull}},
         "0 of 4 converted; kept: tune.wav (MP3 does not hold the source's sound from 0:12), "
         "hour.wav (MP3 does not hold the source's sound from 1:02:05), bent.aif (source's "
         "header is damaged), full.wav (disk full)",
         {"0 of 4 converted", "kept: tune.wav (MP3 does not hold the source's sound from 0:12)",
          "kept: hour.wav (MP3 does not hold the source's sound from 1:02:05)",
          "kept: bent.aif (source's header is damaged)", "kept: full.wav (disk full)"}},
        {"a name that reads as markup or a placeholder",
         {{"%1 & <b>.wav", FileResult::FinalNameTaken}},
         "0 of 1 converted; kept: %1 & <b>.wav (%1 & <b>.mp3 already exists)",
         {"0 of 1 converted", "kept: %1 & <b>.wav (%1 & <b>.mp3 already exists)"}},
        {"ten kept are all named", Numbered(10, FileResult::EncoderFailed),
         "0 of 10 converted; kept: " + FailedLines(1, 10).join(", "),
         QStringList{"0 of 10 converted"} + Prefixed("kept: ", FailedLines(1, 10))},
        {"eleven kept: ten named, the terminal gets all", eleven,
         "1 of 12 converted; kept: " + FailedLines(1, 10).join(", ") + " and 1 more",
         QStringList{"1 of 12 converted"} + Prefixed("kept: ", FailedLines(1, 11))},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        const BatchSummary summary(c.files);
        // Both checks are EXPECT, so a wrong sentence does not hide a wrong list for the same row.
        EXPECT_EQ(summary.Body(), c.body);
        EXPECT_EQ(summary.Lines(), c.lines);
    }
}

}  // namespace
