#include "CompositorStates.h"

#include <qpa/qplatformnativeinterface.h>
#include <QGuiApplication>
#include <QWindow>

#include "xdg-shell-client-protocol.h"

void WithdrawSizeStates(QWindow* window) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) {
        return;
    }
    // Only Wayland's shell knows this resource; Qt 6.4.2 keeps no other way to take a state back,
    // since it sends only what differs from the state the compositor last configured. Drop when
    // Qt's Wayland plugin refuses those states itself for a window of fixed size.
    auto* toplevel = static_cast<xdg_toplevel*>(
        native->nativeResourceForWindow(QByteArrayLiteral("xdg_toplevel"), window));
    if (toplevel == nullptr) {
        return;
    }
    xdg_toplevel_unset_maximized(toplevel);
    xdg_toplevel_unset_fullscreen(toplevel);
}
