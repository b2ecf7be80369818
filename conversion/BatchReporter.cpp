#include "BatchReporter.h"

#include <cstdio>

#include "BatchSummary.h"

BatchReporter::BatchReporter(QDBusConnection bus) : notifier_(bus) {}

void BatchReporter::Report(const std::vector<FinishedFile>& files) const {
    const BatchSummary summary(files);
    // For those who started the program from a terminal, where a notification may never show.
    for (const QString& line : summary.Lines()) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
    notifier_.Notify(summary.Body());
}
