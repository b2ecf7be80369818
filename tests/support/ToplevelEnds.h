#pragma once
// How a Wayland client's windows ended, read from its own log of the protocol
// (WAYLAND_DEBUG=client on its standard error): for each toplevel it destroyed, whether a frame
// it had asked the toplevel's surface for was still unanswered at that moment.

#include <QString>
#include <vector>

struct ToplevelEnd {
    // "xdg_toplevel@ID".
    QString toplevel;
    bool frameUnanswered = false;
};

std::vector<ToplevelEnd> ToplevelEnds(const QString& log);
