#pragma once
// The one window titled "LAME" of a batch that runs several encoders at once: a row for each
// file in flight, one bar for the whole batch with its time left, the console text of the row
// the user picks, and "stop". The rows are made once, one per place, and taken by each run in
// turn, so a file costs the window no new widgets. Stopping is the conversion's: the window
// only asks for it, by its button or by being closed. Which runs it shows is EncoderWindows'.

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <vector>

#include "BatchFiles.h"
#include "EncoderLauncher.h"
#include "FocusFrameFilter.h"

class BatchRow;
class ConsoleView;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

class BatchWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kRepaintInterval{100};

    explicit BatchWindow(std::size_t places);

    void AddRun(RunId run);
    void ShowBatchPlace(RunId run, const BatchPlace& place);
    void AddOutput(RunId run, const QByteArray& text);
    void EndRun(RunId run);
    void FileFinished();
    // Shows what is still to be drawn and closes the window, without stopping anything.
    void Finish();
    bool Shows(RunId run) const { return RowOf(run) != nullptr; }
    bool Running() const;

  signals:
    void StopAsked();
    // The batch's part done, from 0 to 1, at each redraw.
    void ProgressChanged(double fraction);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void FitOnScreen();
    void ShrinkFontsToFit(QSize room);
    void TakeSpareHeight(int spare);
    void MeasureRooms();
    void CreateBatchPart();
    void CreateRows(std::size_t places);
    void CreateConsole();
    void CreateStopButton();
    void Stop();
    void Pick(BatchRow* row);
    void ShowPickedFromStart();
    void ScheduleRedraw();
    void Redraw();
    void RedrawBatch();
    void LogPickedLines();
    BatchRow* RowOf(RunId run) const;

    std::vector<BatchRow*> rows_;
    BatchRow* picked_ = nullptr;
    // The number of the picked run's line after the last one in the console.
    std::size_t loggedLines_ = 0;
    std::size_t filesFinished_ = 0;
    std::size_t count_ = 0;
    QElapsedTimer elapsed_;
    QTimer redrawTimer_;
    // A row's height with the space to the next one.
    int rowStep_ = 0;
    bool stopAsked_ = false;
    bool finished_ = false;
    // The one focus mark of every stop of Tab, as in the main window: the style draws none on a
    // row or the console, and on "stop" only a ring one pixel thin in another colour.
    FocusFrameFilter focusFrames_;
    struct {
        QLabel* batchLine = nullptr;
        QProgressBar* batchProgress = nullptr;
        QScrollArea* rows = nullptr;
        QWidget* list = nullptr;
        ConsoleView* console = nullptr;
        QPushButton* stop = nullptr;
    } widgets_;
};
