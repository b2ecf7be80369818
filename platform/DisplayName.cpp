#include "DisplayName.h"

#include <QRegularExpression>

#include "IsWayland.h"

namespace {

// The screen of an X display is one of its parts, not another display; "unix" names the local
// connection that an empty host also means.
QString XDisplay(const QString& name) {
    static const QRegularExpression parts(QStringLiteral(R"(^(.*):(\d+)(\.\d+)?$)"));
    const QRegularExpressionMatch match = parts.match(name);
    if (!match.hasMatch()) {
        return name;
    }
    const QString host =
        match.captured(1) == QStringLiteral("unix") ? QString() : match.captured(1);
    return host + u':' + match.captured(2);
}

QString FileNameSafe(const QString& name) {
    return QString::fromLatin1(name.toUtf8().toPercentEncoding(QByteArrayLiteral(":")));
}

}  // namespace

QString DisplayName(const QString& platform) {
    if (platform == QStringLiteral("xcb")) {
        return QStringLiteral("x11-") + FileNameSafe(XDisplay(qEnvironmentVariable("DISPLAY")));
    }
    if (IsWayland(platform)) {
        // The library's own default when the variable is unset.
        return FileNameSafe(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")));
    }
    return QString();
}
