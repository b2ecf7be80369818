/*
 * Turns an optional count of seconds into a translated label, building the clock's digits apart
 * from the translated words.
 */
#include "TimeLeftText.h"

#include <QCoreApplication>

QString TimeLeftText(std::optional<int> seconds) {
    // The LAME window's texts, wherever they are shown.
    if (!seconds) {
        return QCoreApplication::translate("EncoderWindow", "time left: unknown");
    }
    const int left = *seconds;
    // The leading number is not padded, the later ones take two digits: 3599 gives 59:59, 3600
    // gives 1:00:00.
    const QString clock = left >= 3600 ? QStringLiteral("%1:%2:%3")
                                             .arg(left / 3600)
                                             .arg(left / 60 % 60, 2, 10, QLatin1Char('0'))
                                             .arg(left % 60, 2, 10, QLatin1Char('0'))
                                       : QStringLiteral("%1:%2").arg(left / 60).arg(
                                             left % 60, 2, 10, QLatin1Char('0'));
    // A translation must keep %1, or the clock is missing from the label.
    return QCoreApplication::translate("EncoderWindow", "time left: %1").arg(clock);
}
