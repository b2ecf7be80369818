#pragma once
// The sentences that sum up an ended batch: how many of its files were converted and, for every
// file whose source was kept, why. Where they are shown is left to the front ends.

#include <QCoreApplication>
#include <QStringList>
#include <vector>

#include "BatchFiles.h"

class BatchSummary {
    Q_DECLARE_TR_FUNCTIONS(BatchSummary)

  public:
    // A notification names this many kept files at most, then says how many more there are.
    static constexpr qsizetype kNamedFiles = 10;

    explicit BatchSummary(const std::vector<FinishedFile>& files);

    // "12 files converted" or "10 of 12 converted; kept: a.wav (reason), ..."
    QString Body() const;
    // The first part of the body, then one line for each kept file, however many.
    QStringList Lines() const;
    // Why the file's source was kept; empty for a converted file.
    static QString Reason(const FinishedFile& file);

  private:
    QString Headline() const;
    static QString Kept(const FinishedFile& file);
    static QString Clock(std::uint32_t seconds);

    std::size_t total_ = 0;
    std::size_t converted_ = 0;
    std::vector<FinishedFile> kept_;
};
