#pragma once
// Tells how an ended batch went: its summary on standard error and in a desktop notification.
// The sentences are BatchSummary's; when a batch ends is left to the engine.

#include <QDBusConnection>
#include <vector>

#include "BatchFiles.h"
#include "DesktopNotifier.h"

class BatchReporter {
  public:
    explicit BatchReporter(QDBusConnection bus);

    void Report(const std::vector<FinishedFile>& files) const;

  private:
    DesktopNotifier notifier_;
};
