#pragma once
// Gives every encoder run its own "LAME" window, shown in the run's show state, fed with the
// run's output and closed when the run ends; windows open at once are set off from each other
// so that none hides another entirely. The runs themselves are the launcher's.

#include <QObject>
#include <map>
#include <memory>

#include "BatchFiles.h"
#include "EncoderLauncher.h"

class EncoderWindow;
class ProcessLauncher;

class EncoderWindows : public QObject {
    Q_OBJECT

  public:
    explicit EncoderWindows(ProcessLauncher& launcher, QObject* parent = nullptr);
    ~EncoderWindows() override;

    // Shows in the run's window which file of its batch it encodes; a run without a window is
    // passed over.
    void ShowBatchPlace(RunId run, const BatchPlace& place);

  private:
    void OpenWindow(RunId run, ShowState showState);
    void AddOutput(RunId run, const QByteArray& text);
    void CloseWindow(RunId run);
    int FreeSlot() const;

    struct ShownRun {
        std::unique_ptr<EncoderWindow> window;
        // Its place in the cascade; 0, a window opened while no other was, is left to the
        // window manager.
        int slot = 0;
    };

    ProcessLauncher& launcher_;
    std::map<RunId, ShownRun> windows_;
};
