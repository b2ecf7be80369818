/*
 * Rebuilds, from the text of a protocol log, which toplevels were destroyed while a frame callback
 * was outstanding. Read turns each line into a Message, and ToplevelEnds replays these in log
 * order. A toplevel leads to its surface through two maps, filled as the objects are created, and
 * the surface leads to its waiting frame.
 */
#include "ToplevelEnds.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// One line of the log: when (in milliseconds), a request the client sent ("-> ") or an event it
// handled, as "INTERFACE.NAME", the id of the object it is for and the first two ids among its
// arguments.
struct Message {
    double ms = 0;
    bool request = false;
    QString name;
    QString object;
    QString first;
    QString second;
};

Message Read(const QString& line) {
    static const QRegularExpression kMessage(QStringLiteral(
        R"(^\[\s*([\d.]+)\]\s+(-> )?(\w+)@(\d+)\.(\w+)\((?:[^@)]*@(\d+))?(?:[^@)]*@(\d+))?)"));
    const QRegularExpressionMatch match = kMessage.match(line);
    if (!match.hasMatch()) {
        return {};
    }
    return {match.captured(1).toDouble(),
            match.hasCaptured(2),
            match.captured(3) + u'.' + match.captured(5),
            match.captured(4),
            match.captured(6),
            match.captured(7)};
}

}  // namespace

std::vector<ToplevelEnd> ToplevelEnds(const QString& log) {
    QHash<QString, QString> surfaceOfXdgSurface;
    QHash<QString, QString> surfaceOfToplevel;
    struct Frame {
        QString callback;
        double askedMs = 0;
    };
    // The frame each surface waits for, by surface.
    QHash<QString, Frame> unanswered;
    std::vector<ToplevelEnd> ends;
    for (const QString& line : log.split(u'\n')) {
        const Message message = Read(line);
        if (message.request && message.name == u"xdg_wm_base.get_xdg_surface") {
            surfaceOfXdgSurface.insert(message.first, message.second);
        } else if (message.request && message.name == u"xdg_surface.get_toplevel") {
            // The request is made on the xdg_surface, so its id is swapped for the wl_surface's,
            // under which frames are kept.
            surfaceOfToplevel.insert(message.first, surfaceOfXdgSurface.value(message.object));
        } else if (message.request && message.name == u"wl_surface.frame") {
            // A later request on the same surface replaces the earlier one, so the wait counts
            // from the latest.
            unanswered.insert(message.object, {message.first, message.ms});
        } else if (!message.request && message.name == u"wl_callback.done") {
            // The event names only the callback, hence the search by value. Callbacks that belong
            // to no frame remove nothing.
            unanswered.removeIf(
                [&](auto entry) { return entry.value().callback == message.object; });
        } else if (message.request && message.name == u"xdg_toplevel.destroy") {
            const auto frame = unanswered.constFind(surfaceOfToplevel.value(message.object));
            const bool waiting = frame != unanswered.constEnd();
            // With a frame asked for at 1000 ms and the destroy at 1250 ms, this records 250;
            // without a waiting frame it records 0.
            ends.push_back({QStringLiteral("xdg_toplevel@") + message.object, waiting,
                            waiting ? message.ms - frame->askedMs : 0});
        }
    }
    return ends;
}
