/*
 * Encodes the source once with room to spare, then repeats the caller's run on an ext4 disk whose
 * free space steps around that first output's size.
 */
#include "FullDiskSweep.h"

#include <gtest/gtest.h>

#include "RunLame.h"
#include "SoundFileWriter.h"

FullDiskSweep::FullDiskSweep(const TempDir& scratch, const std::string& mountPoint,
                             const DiskCase& row)
    : source_(scratch.File("reference.wav")), disk_(scratch.File("disk.img"), mountPoint) {
    WriteSoundFile(source_, row.source);
    sourceBytes_ = ReadFile(source_);
    EXPECT_EQ(RunLame(row.options, source_, scratch.File("whole.mp3")), 0);
    whole_ = ReadFile(scratch.File("whole.mp3"));
}

void FullDiskSweep::Run(const std::function<void()>& clear, const std::function<bool()>& run) {
    int cut = 0;
    int whole = 0;
    for (const std::uint64_t want : Ext4Image::FreeSizesAround(whole_.size())) {
        clear();
        const std::uint64_t free = disk_.LeaveFree(want);
        // The trace names the size LeaveFree returned, which need not be the one wanted.
        SCOPED_TRACE(std::to_string(free) + " bytes free");
        (run() ? whole : cut) += 1;
    }
    EXPECT_GT(cut, 0);
    EXPECT_GT(whole, 0);
}
