#include "ToplevelEnds.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// One line of the log: a request the client sent ("-> ") or an event it handled, as
// "INTERFACE.NAME", the id of the object it is for and the first two ids among its arguments.
struct Message {
    bool request = false;
    QString name;
    QString object;
    QString first;
    QString second;
};

Message Read(const QString& line) {
    static const QRegularExpression kMessage(QStringLiteral(
        R"(^\[\s*[\d.]+\]\s+(-> )?(\w+)@(\d+)\.(\w+)\((?:[^@)]*@(\d+))?(?:[^@)]*@(\d+))?)"));
    const QRegularExpressionMatch match = kMessage.match(line);
    if (!match.hasMatch()) {
        return {};
    }
    return {match.hasCaptured(1), match.captured(2) + u'.' + match.captured(4), match.captured(3),
            match.captured(5), match.captured(6)};
}

}  // namespace

std::vector<ToplevelEnd> ToplevelEnds(const QString& log) {
    QHash<QString, QString> surfaceOfXdgSurface;
    QHash<QString, QString> surfaceOfToplevel;
    // The frame callback each surface waits for, by surface.
    QHash<QString, QString> unanswered;
    std::vector<ToplevelEnd> ends;
    for (const QString& line : log.split(u'\n')) {
        const Message message = Read(line);
        if (message.request && message.name == u"xdg_wm_base.get_xdg_surface") {
            surfaceOfXdgSurface.insert(message.first, message.second);
        } else if (message.request && message.name == u"xdg_surface.get_toplevel") {
            surfaceOfToplevel.insert(message.first, surfaceOfXdgSurface.value(message.object));
        } else if (message.request && message.name == u"wl_surface.frame") {
            unanswered.insert(message.object, message.first);
        } else if (!message.request && message.name == u"wl_callback.done") {
            unanswered.removeIf([&](auto entry) { return entry.value() == message.object; });
        } else if (message.request && message.name == u"xdg_toplevel.destroy") {
            ends.push_back({QStringLiteral("xdg_toplevel@") + message.object,
                            unanswered.contains(surfaceOfToplevel.value(message.object))});
        }
    }
    return ends;
}
