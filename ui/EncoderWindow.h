#pragma once
// The window titled "LAME" of one encoder run: shows which file of its batch the run encodes,
// the run's progress and a log of its console text that grows by each line the encoder ends,
// redrawn at most once per repaint interval however fast the encoder prints; the line being
// rewritten in place (the encoder's progress) is the progress bar's. Closing it by hand asks the
// launcher to stop the run; when and whether the window is shown is left to EncoderWindows.

#include <QTimer>
#include <QWidget>
#include <chrono>

#include "BatchFiles.h"
#include "EncoderLauncher.h"
#include "EncoderOutput.h"
#include "FocusFrameFilter.h"

class BatchPlaceLabel;
class ConsoleView;
class ProcessLauncher;
class QLabel;
class QProgressBar;

class EncoderWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kRepaintInterval{100};

    EncoderWindow(ProcessLauncher& launcher, RunId run);

    // "SONG.WAV, 3 of 12".
    void ShowBatchPlace(const BatchPlace& place);
    void AddOutput(const QByteArray& text);
    // Shows what the run printed last and closes the window, without stopping anything.
    void Finish();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Repaint();
    void RepaintIfPending();
    void ShowProgress();
    // Adds the lines from the last one logged up to, not including, `end`.
    void LogLinesUpTo(std::size_t end);

    ProcessLauncher& launcher_;
    const RunId run_;
    bool finished_ = false;
    EncoderOutput output_;
    QTimer repaintTimer_;
    bool repaintPending_ = false;
    // The number of the line after the last one in the log.
    std::size_t loggedLines_ = 0;
    // The one focus mark of each stop of Tab, as in the main window: the style draws none on the
    // line that names the file or on the console.
    FocusFrameFilter focusFrames_;
    struct {
        BatchPlaceLabel* batchPlace = nullptr;
        QProgressBar* progress = nullptr;
        QLabel* timeLeft = nullptr;
        ConsoleView* text = nullptr;
    } widgets_;
};
