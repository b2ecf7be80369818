#include "LauncherEntry.h"

#include <QDBusMessage>
#include <QVariantMap>
#include <cmath>

namespace {

// The entry is found by the desktop file the program is installed with.
const QString kApplication = QStringLiteral("application://org.ondrix.Ondrix.desktop");
const QString kPath = QStringLiteral("/org/ondrix/Ondrix");
const QString kInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
constexpr double kLeastChange = 0.01;

}  // namespace

LauncherEntry::LauncherEntry(QDBusConnection bus) : bus_(std::move(bus)) {}

LauncherEntry::~LauncherEntry() {
    Clear();
}

void LauncherEntry::ShowProgress(double fraction) {
    // The end of the bar is always sent, however close the last one came.
    const bool reachesEnd = fraction >= 1 && (!shown_ || *shown_ < 1);
    if (shown_ && std::abs(fraction - *shown_) < kLeastChange && !reachesEnd) {
        return;
    }
    shown_ = fraction;
    Send(fraction, true);
}

void LauncherEntry::Clear() {
    if (!shown_) {
        return;
    }
    shown_.reset();
    Send(0, false);
}

void LauncherEntry::Send(double fraction, bool visible) {
    if (!bus_.isConnected()) {
        return;
    }
    QDBusMessage update = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Update"));
    update << kApplication
           << QVariantMap{{QStringLiteral("progress"), fraction},
                          {QStringLiteral("progress-visible"), visible}};
    bus_.send(update);
}
