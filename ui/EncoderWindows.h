#pragma once
// Gives every encoder run its own "LAME" window, shown in the run's show state, fed with the
// run's output and closed when the run ends. The runs themselves are the launcher's.

#include <QObject>
#include <map>
#include <memory>

#include "EncoderLauncher.h"

class EncoderWindow;
class ProcessLauncher;

class EncoderWindows : public QObject {
    Q_OBJECT

  public:
    explicit EncoderWindows(ProcessLauncher& launcher, QObject* parent = nullptr);
    ~EncoderWindows() override;

  private:
    void OpenWindow(RunId run, ShowState showState);
    void AddOutput(RunId run, const QByteArray& text);
    void CloseWindow(RunId run);

    ProcessLauncher& launcher_;
    std::map<RunId, std::unique_ptr<EncoderWindow>> windows_;
};
