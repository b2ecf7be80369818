#include "EncoderWindow.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include "BatchPlaceLabel.h"
#include "FrameAccessible.h"
#include "ProcessLauncher.h"
#include "TimeLeftText.h"

namespace {

// As many lines as the encoder's own status block and the lines around it take.
constexpr std::size_t kShownLines = 12;

}  // namespace

EncoderWindow::EncoderWindow(ProcessLauncher& launcher, RunId run)
    : QWidget(nullptr, Qt::Window), launcher_(launcher), run_(run) {
    setWindowTitle(QStringLiteral("LAME"));
    ReadWindowsAsFrames();
    // An encoder still running must not keep the program alive once its main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    widgets_.batchPlace = new BatchPlaceLabel(this);
    layout->addWidget(widgets_.batchPlace);
    widgets_.progress = new QProgressBar(this);
    widgets_.progress->setRange(0, 100);
    widgets_.progress->setValue(0);
    widgets_.progress->setAccessibleName(tr("encoding progress"));
    widgets_.timeLeft = new QLabel(TimeLeftText(std::nullopt), this);
    widgets_.timeLeft->setObjectName(QStringLiteral("TimeLeft"));
    widgets_.text = new QPlainTextEdit(this);
    widgets_.text->setReadOnly(true);
    widgets_.text->setLineWrapMode(QPlainTextEdit::NoWrap);
    widgets_.text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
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
    close();
}

void EncoderWindow::closeEvent(QCloseEvent* event) {
    if (!finished_) {
        launcher_.Stop(run_);
    }
    event->accept();
}

void EncoderWindow::Repaint() {
    repaintPending_ = false;
    ShowProgress();
    QStringList lines;
    for (const std::string& line : output_.LastLines(kShownLines)) {
        lines << QString::fromLocal8Bit(line);
    }
    widgets_.text->setPlainText(lines.join(QLatin1Char('\n')));
    repaintTimer_.start();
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
