#include "EncoderWindows.h"

#include <QScreen>
#include <algorithm>
#include <set>
#include <utility>

#include "BatchWindow.h"
#include "EncoderWindow.h"
#include "ProcessLauncher.h"
#include "ShowInState.h"

namespace {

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

// Finishes the window and lets it go once it has closed. Its close may wait for the compositor
// (CloseAfterFrame); one the user closed before gets no second close to go with.
template <typename Window>
void FinishAndLetGo(Window& window) {
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.Finish();
    if (window.isHidden()) {
        window.deleteLater();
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

EncoderWindows::~EncoderWindows() {
    delete batchWindow_;
}

void EncoderWindows::BeginBatch(std::size_t jobs) {
    batchJobs_ = jobs;
    // A batch whose encoders have all ended leaves no window to the next one.
    if (batchWindow_ != nullptr && !batchWindow_->Running()) {
        CloseBatchWindow();
    }
    batchGoesOn_ = true;
}

void EncoderWindows::FileFinished() {
    if (batchWindow_ != nullptr) {
        batchWindow_->FileFinished();
    }
}

void EncoderWindows::EndBatch() {
    batchGoesOn_ = false;
    CloseBatchWindowIfDone();
}

void EncoderWindows::OpenWindow(RunId run, ShowState showState) {
    if (batchGoesOn_ && batchJobs_ >= 2) {
        if (batchWindow_ == nullptr) {
            OpenBatchWindow(showState);
        }
        batchWindow_->AddRun(run);
        return;
    }
    auto window = std::make_unique<EncoderWindow>(launcher_, run);
    const int slot = FreeSlot();
    PlaceInCascade(*window, slot);
    ShowInState(*window, showState);
    windows_[run] = {std::move(window), slot};
}

// Shown once per batch, so it takes the focus at most once however many files follow.
void EncoderWindows::OpenBatchWindow(ShowState showState) {
    batchWindow_ = new BatchWindow(batchJobs_);
    connect(batchWindow_, &BatchWindow::StopAsked, this, &EncoderWindows::StopAsked);
    connect(batchWindow_, &BatchWindow::ProgressChanged, this, &EncoderWindows::BatchProgress);
    ShowInState(*batchWindow_, showState);
}

void EncoderWindows::CloseBatchWindowIfDone() {
    if (batchWindow_ != nullptr && !batchGoesOn_ && !batchWindow_->Running()) {
        CloseBatchWindow();
    }
}

void EncoderWindows::CloseBatchWindow() {
    BatchWindow* window = std::exchange(batchWindow_, nullptr);
    FinishAndLetGo(*window);
    window->disconnect(this);
    emit BatchWindowClosed();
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
    if (batchWindow_ != nullptr && batchWindow_->Shows(run)) {
        batchWindow_->ShowBatchPlace(run, place);
        return;
    }
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        found->second.window->ShowBatchPlace(place);
    }
}

void EncoderWindows::AddOutput(RunId run, const QByteArray& text) {
    if (batchWindow_ != nullptr && batchWindow_->Shows(run)) {
        batchWindow_->AddOutput(run, text);
        return;
    }
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        found->second.window->AddOutput(text);
    }
}

void EncoderWindows::CloseWindow(RunId run) {
    if (batchWindow_ != nullptr && batchWindow_->Shows(run)) {
        batchWindow_->EndRun(run);
        CloseBatchWindowIfDone();
        return;
    }
    const auto found = windows_.find(run);
    if (found != windows_.end()) {
        FinishAndLetGo(*found->second.window.release());
        windows_.erase(found);
    }
}
