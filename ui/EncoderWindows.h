#pragma once
// Gives every encoder run its own "LAME" window, shown in the run's show state, fed with the
// run's output and closed when the run ends. The runs themselves are the launcher's.

#include <QObject>
#include <map>
#include <memory>

#include "BatchHost.h"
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

    ProcessLauncher& launcher_;
    std::map<RunId, std::unique_ptr<EncoderWindow>> windows_;
};
