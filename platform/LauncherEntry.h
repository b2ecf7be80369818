#pragma once
// Shows a batch's progress on the program's entry in the taskbar or dock, through the signal
// their task managers listen for on the session bus; a signal is sent, never awaited. What the
// fraction is, and when the batch ends, is left to the caller.

#include <QDBusConnection>
#include <optional>

class LauncherEntry {
  public:
    explicit LauncherEntry(QDBusConnection bus = QDBusConnection::sessionBus());
    // A shown progress does not outlive the program.
    ~LauncherEntry();
    LauncherEntry(const LauncherEntry&) = delete;
    LauncherEntry& operator=(const LauncherEntry&) = delete;

    // From 0 to 1; only a change of a hundredth or more is sent, so a fast batch does not
    // flood the bus.
    void ShowProgress(double fraction);
    // Takes the progress off the entry; nothing is sent when none is shown.
    void Clear();

  private:
    void Send(double fraction, bool visible);

    QDBusConnection bus_;
    std::optional<double> shown_;
};
