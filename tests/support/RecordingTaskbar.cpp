/*
 * Subscribes to launcher updates on the bus's services connection and appends each one received to
 * a list, in order of arrival.
 */
#include "RecordingTaskbar.h"

RecordingTaskbar::RecordingTaskbar(const PrivateBus& bus) {
    // From any sender and object, as the desktop's task managers listen.
    bus.Services().connect(QString(), QString(),
                           QStringLiteral("com.canonical.Unity.LauncherEntry"),
                           QStringLiteral("Update"), this, SLOT(Update(QString, QVariantMap)));
}

void RecordingTaskbar::Update(const QString& application, const QVariantMap& properties) {
    // A property missing from the message is recorded as 0 or false.
    updates_.push_back({application, properties.value(QStringLiteral("progress")).toDouble(),
                        properties.value(QStringLiteral("progress-visible")).toBool()});
}
