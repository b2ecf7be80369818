#include "CompositorStates.h"

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QWindow>

#include "xdg-shell-client-protocol.h"

namespace {

// Only Wayland's shell knows this resource.
xdg_toplevel* Toplevel(QWindow* window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) {
        return nullptr;
    }
    return static_cast<xdg_toplevel*>(
        native->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), window));
}

}  // namespace

bool CompositorStateBindsNextFrame(QWindow* window) {
    return Toplevel(window) != nullptr;
}

void WithdrawSizeStates(QWindow* window) {
    // Qt 6.4.2 keeps no other way to take a state back, since it sends only what differs from
    // the state the compositor last configured. Drop when Qt's Wayland plugin refuses those
    // states itself for a window of fixed size.
    xdg_toplevel* toplevel = Toplevel(window);
    if (toplevel == nullptr) {
        return;
    }
    xdg_toplevel_unset_maximized(toplevel);
    xdg_toplevel_unset_fullscreen(toplevel);
}
