#pragma once
// How a Wayland client's windows ended, read from its own log of the protocol
// (WAYLAND_DEBUG=client on its standard error): for each toplevel it destroyed, whether a frame
// it had asked the toplevel's surface for was still unanswered at that moment, and since when.

#include <QString>
#include <vector>

struct ToplevelEnd {
    // "xdg_toplevel@ID".
    QString toplevel;
    bool frameUnanswered = false;
    // How long before the end that frame was asked for, by the log's own clock.
    double unansweredMs = 0;
};

std::vector<ToplevelEnd> ToplevelEnds(const QString& log);

// The program waits for a closing window's last frame to be answered and gives up after a second
// of its own (AfterLastFrame), so an end with its frame unanswered sooner did not wait. Qt's own
// give-up after 100 ms, which a slow compositor meets on a busy machine, is for the test to turn
// off (QT_WAYLAND_FRAME_CALLBACK_TIMEOUT=0).
inline bool WaitedForItsFrame(const ToplevelEnd& end) {
    return !end.frameUnanswered || end.unansweredMs >= 1000;
}
