#include "EncoderWindows.h"

#include <QScreen>
#include <algorithm>
#include <set>

#include "EncoderWindow.h"
#include "ProcessLauncher.h"

namespace {

void Show(EncoderWindow& window, ShowState showState) {
    switch (showState) {
        case ShowState::Hide:
            break;
        case ShowState::Minimize:
        case ShowState::ShowMinimized:
            // A minimized window cannot hold the focus, so it leaves it where it is.
            window.setAttribute(Qt::WA_ShowWithoutActivating);
            window.showMinimized();
            break;
        case ShowState::ShowNoActivate:
            window.setAttribute(Qt::WA_ShowWithoutActivating);
            window.show();
            break;
        case ShowState::Restore:
            window.showNormal();
            window.raise();
            window.activateWindow();
            break;
    }
}

// Each slot of the cascade steps down by about a title bar and right; when the screen's height
// is used up the next row of the cascade starts one step further right, so no two slots share
// a corner and every window stays on the screen where it fits.
void PlaceInCascade(EncoderWindow& window, int slot) {
    if (slot == 0) {
        return;
    }
    const QRect screen = window.screen()->availableGeometry();
    const int step = 2 * window.fontMetrics().height();
    // The frame is not known before the window is shown; a step's room stands in for it.
    const QSize size = window.size() + QSize(step, step);
    const int rows = std::max(1, (screen.height() - size.height()) / step + 1);
    const int columns = std::max(1, (screen.width() - size.width()) / step + 1);
    const int row = slot % rows;
    const int column = (row + slot / rows) % columns;
    window.move(screen.left() + column * step, screen.top() + row * step);
}

}  // namespace

EncoderWindows::EncoderWindows(ProcessLauncher& launcher, QObject* parent)
    : QObject(parent), launcher_(launcher) {
    connect(&launcher_, &ProcessLauncher::RunStarted, this, &EncoderWindows::OpenWindow);
    connect(&launcher_, &ProcessLauncher::RunOutput, this, &EncoderWindows::AddOutput);
    connect(&launcher_, &ProcessLauncher::RunEnded, this,
            [this](RunId run, bool) { CloseWindow(run); });
}

EncoderWindows::~EncoderWindows() = default;

void EncoderWindows::OpenWindow(RunId run, ShowState showState) {
    auto window = std::make_unique<EncoderWindow>(launcher_, run);
    const int slot = FreeSlot();
    PlaceInCascade(*window, slot);
    Show(*window, showState);
    windows_[run] = {std::move(window), slot};
}

int EncoderWindows::FreeSlot() const {
    std::set<int> taken;
    for (const auto& [run, shown] : windows_) {
        taken.insert(shown.slot);
    }
    int slot = 0;
    while (taken.contains(slot)) {
        ++slot;
    }
    return slot;
}

void EncoderWindows::ShowBatchPlace(RunId run, const BatchPlace& place) {
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        found->second.window->ShowBatchPlace(place);
    }
}

void EncoderWindows::AddOutput(RunId run, const QByteArray& text) {
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        found->second.window->AddOutput(text);
    }
}

void EncoderWindows::CloseWindow(RunId run) {
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        found->second.window->Finish();
        windows_.erase(found);
    }
}
