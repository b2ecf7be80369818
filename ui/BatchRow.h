#pragma once
// One place of the batch window: the file its encoder works on ("SONG.WAV, 3 of 12"), the
// run's bar and time left, read from the run's output, which the row keeps while the run goes
// on. Which run a row takes, when the rows are redrawn, and the focus frame are left to
// BatchWindow.

#include <QFrame>
#include <memory>

#include "BatchFiles.h"
#include "EncoderLauncher.h"
#include "EncoderOutput.h"

class BatchPlaceLabel;
class QLabel;
class QProgressBar;

class BatchRow : public QFrame {
    Q_OBJECT

  public:
    explicit BatchRow(QWidget* parent);

    // The row shows the run from now on, with an empty bar until it reports progress.
    void Take(RunId run);
    void SetPlace(const BatchPlace& place);
    void AddOutput(const QByteArray& text);
    // Leaves the row empty and hidden.
    void Free();
    // Shows what the run reported since the last redraw, if anything.
    void Redraw();
    // The picked row, whose output the window shows, is filled in a quiet tint of the selection's
    // colour: the focus frame stays the one strong mark of the window.
    void SetPicked(bool picked);

    RunId Run() const { return run_; }
    bool Taken() const { return run_ != kNoRun; }
    int Percent() const;
    const EncoderOutput& Output() const { return *output_; }

  signals:
    void Picked(BatchRow* row);

  protected:
    // The row's parts are measured again at a new font.
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The least room of the name and of the time left, at the row's font.
    void MeasureRoom();

    RunId run_ = kNoRun;
    std::unique_ptr<EncoderOutput> output_;
    bool changed_ = false;
    bool picked_ = false;
    struct {
        BatchPlaceLabel* place = nullptr;
        QProgressBar* progress = nullptr;
        QLabel* timeLeft = nullptr;
    } widgets_;
};
