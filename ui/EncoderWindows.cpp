#include "EncoderWindows.h"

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
    Show(*window, showState);
    windows_[run] = std::move(window);
}

void EncoderWindows::ShowBatchPlace(RunId run, const BatchPlace& place) {
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        found->second->ShowBatchPlace(place);
    }
}

void EncoderWindows::AddOutput(RunId run, const QByteArray& text) {
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        found->second->AddOutput(text);
    }
}

void EncoderWindows::CloseWindow(RunId run) {
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        found->second->Finish();
        windows_.erase(found);
    }
}
