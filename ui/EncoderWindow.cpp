#include "EncoderWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "BatchPlaceLabel.h"
#include "ConsoleView.h"
#include "FrameAccessible.h"
#include "ProcessLauncher.h"
#include "TimeLeftText.h"

namespace {

// As many lines as the encoder's output keeps: enough to scroll back over what it printed.
constexpr int kLoggedLines = 200;

}  // namespace

EncoderWindow::EncoderWindow(ProcessLauncher& launcher, RunId run)
    : QWidget(nullptr, Qt::Window), launcher_(launcher), run_(run) {
    setWindowTitle(QStringLiteral("LAME"));
    ReadWindowsAsFrames();
    // An encoder still running must not keep the program alive once its main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    widgets_.batchPlace = new BatchPlaceLabel(this);
    // Its text keeps clear of the focus frame drawn along its edge.
    const int frame = FocusFrameFilter::kWidth;
    widgets_.batchPlace->setContentsMargins(frame, frame, frame, frame);
    layout->addWidget(widgets_.batchPlace);
    widgets_.progress = new QProgressBar(this);
    widgets_.progress->setRange(0, 100);
    widgets_.progress->setValue(0);
    widgets_.progress->setAccessibleName(tr("encoding progress"));
    widgets_.timeLeft = new QLabel(TimeLeftText(std::nullopt), this);
    widgets_.timeLeft->setObjectName(QStringLiteral("TimeLeft"));
    widgets_.text = new ConsoleView(kLoggedLines, this);
    widgets_.text->setObjectName(QStringLiteral("EncoderLog"));
    widgets_.text->setAccessibleName(tr("encoder output"));
    widgets_.batchPlace->installEventFilter(&focusFrames_);
    widgets_.text->installEventFilter(&focusFrames_);
    layout->addWidget(widgets_.progress);
    layout->addWidget(widgets_.timeLeft);
    layout->addWidget(widgets_.text);
    resize(640, 320);
    repaintTimer_.setSingleShot(true);
    repaintTimer_.setInterval(kRepaintInterval);
    connect(&repaintTimer_, &QTimer::timeout, this, &EncoderWindow::RepaintIfPending);
}

void EncoderWindow::ShowBatchPlace(const BatchPlace& place) {
    widgets_.batchPlace->SetPlace(place);
}

void EncoderWindow::AddOutput(const QByteArray& text) {
    output_.Feed(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (repaintTimer_.isActive()) {
        repaintPending_ = true;
        return;
    }
    Repaint();
}

void EncoderWindow::Finish() {
    finished_ = true;
    if (repaintPending_) {
        Repaint();
    }
    // The encoder has ended: its last line is done too, ended or not.
    const std::size_t last = output_.DoneLines();
    LogLinesUpTo(output_.Line(last).empty() ? last : last + 1);
    close();
}

void EncoderWindow::closeEvent(QCloseEvent* event) {
    if (!finished_) {
        launcher_.Stop(run_);
    }
    // This only hides the window; EncoderWindows keeps it until the run ends, so output that still
    // arrives finds it alive.
    event->accept();
}

void EncoderWindow::Repaint() {
    repaintPending_ = false;
    ShowProgress();
    LogLinesUpTo(output_.DoneLines());
    repaintTimer_.start();
}

// Added, never rewritten: a screen reader hears the new lines alone.
void EncoderWindow::LogLinesUpTo(std::size_t end) {
    // Lines that scrolled off before a repaint reached them are passed over.
    const std::size_t first = std::max(loggedLines_, output_.FirstKeptLine());
    if (first >= end) {
        return;
    }
    QStringList lines;
    for (std::size_t line = first; line < end; ++line) {
        lines << QString::fromLocal8Bit(output_.Line(line));
    }
    widgets_.text->appendPlainText(lines.join(QLatin1Char('\n')));
    loggedLines_ = end;
}

void EncoderWindow::RepaintIfPending() {
    if (repaintPending_) {
        Repaint();
    }
}

void EncoderWindow::ShowProgress() {
    const std::optional<EncoderProgress>& progress = output_.Progress();
    if (progress) {
        widgets_.progress->setValue(progress->percent);
    }
    widgets_.timeLeft->setText(TimeLeftText(progress ? progress->secondsLeft : std::nullopt));
}
