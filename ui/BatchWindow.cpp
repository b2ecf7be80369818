#include "BatchWindow.h"

#include <QCloseEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "BatchEstimate.h"
#include "BatchListAccessible.h"
#include "BatchRow.h"
#include "CellScale.h"
#include "ConsoleView.h"
#include "FrameAccessible.h"
#include "TimeLeftText.h"

namespace {

// As many lines as the encoder's output keeps: enough to scroll back over what it printed.
constexpr int kLoggedLines = 200;
// Rows shown without scrolling; more places scroll.
constexpr int kVisibleRows = 6;
// The console's height, in lines of its font, and the least it shrinks to on a small screen.
constexpr int kConsoleLines = 8;
constexpr int kLeastConsoleLines = 3;
constexpr int kRowCharacters = 72;
// The batch bar counts in hundredths of a file, as the encoders report their progress.
constexpr int kBarStepsPerFile = 100;

}  // namespace

BatchWindow::BatchWindow(std::size_t places) : QWidget(nullptr, Qt::Window) {
    setWindowTitle(QStringLiteral("LAME"));
    setObjectName(QStringLiteral("BatchWindow"));
    ReadWindowsAsFrames();
    // Encoders still running must not keep the program alive once its main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    new QVBoxLayout(this);
    CreateBatchPart();
    CreateRows(places);
    CreateConsole();
    CreateStopButton();
    MeasureRooms();
    FitOnScreen();
    redrawTimer_.setSingleShot(true);
    redrawTimer_.setInterval(kRepaintInterval);
    connect(&redrawTimer_, &QTimer::timeout, this, &BatchWindow::Redraw);
    elapsed_.start();
}

// Wide enough for a row's name, place, bar and time left at the desktop's font, and never
// larger than the screen's free area with the frame: the rows scroll and the console shrinks.
void BatchWindow::FitOnScreen() {
    const QSize room = screen()->availableGeometry().size() - CellScale::kFrameRoom;
    ShrinkFontsToFit(room);
    TakeSpareHeight(room.height() - minimumSizeHint().height());
    const int width =
        std::max(minimumSizeHint().width(), kRowCharacters * fontMetrics().averageCharWidth());
    resize(std::min(width, room.width()), minimumSizeHint().height());
}

// The height the screen has beyond the window's least goes to the rows first, in whole rows up to
// those shown at once, then to the console's lines. The window opens at that size, which is its
// least from then on.
void BatchWindow::TakeSpareHeight(int spare) {
    const int shown = std::min(static_cast<int>(rows_.size()), kVisibleRows);
    const int moreRows = std::clamp(spare / rowStep_, 0, shown - 1);
    widgets_.rows->setMinimumHeight(widgets_.rows->minimumHeight() + moreRows * rowStep_);
    const int line = widgets_.console->fontMetrics().lineSpacing();
    const int moreLines =
        std::clamp((spare - moreRows * rowStep_) / line, 0, kConsoleLines - kLeastConsoleLines);
    widgets_.console->setMinimumHeight(widgets_.console->minimumHeight() + moreLines * line);
}

// Where even the window's least does not fit at the desktop's font, the fonts shrink until it
// does, as the main window's do.
void BatchWindow::ShrinkFontsToFit(QSize room) {
    QFont font = this->font();
    QFont consoleFont = widgets_.console->font();
    while (room.expandedTo(minimumSizeHint()) != room && CellScale::Shrink(font)) {
        // The console's own font shrinks only where it is the larger one.
        if (QFontInfo(consoleFont).pixelSize() > QFontInfo(font).pixelSize()) {
            CellScale::Shrink(consoleFont);
        }
        setFont(font);
        widgets_.console->setFont(consoleFont);
        MeasureRooms();
    }
}

// The least room of each part at the fonts it shows.
void BatchWindow::MeasureRooms() {
    // One row is the least; the rest scroll.
    BatchRow* first = rows_.front();
    rowStep_ = first->sizeHint().height() + widgets_.list->layout()->spacing();
    widgets_.rows->setMinimumSize(
        first->minimumSizeHint().width() +
            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widgets_.rows),
        rowStep_);
    // Whole lines inside the frame and the text's margin.
    widgets_.console->setMinimumHeight(kLeastConsoleLines *
                                           widgets_.console->fontMetrics().lineSpacing() +
                                       2 * widgets_.console->TextInset());
}

void BatchWindow::CreateBatchPart() {
    widgets_.batchLine = new QLabel(this);
    widgets_.batchLine->setObjectName(QStringLiteral("BatchLine"));
    widgets_.batchLine->setTextFormat(Qt::PlainText);
    // Until the batch's size is known. Given a text, the line is also measured again when the
    // window's font shrinks; Qt 6.4.2 keeps the size of a label never given one.
    widgets_.batchLine->setText(TimeLeftText(std::nullopt));
    widgets_.batchProgress = new QProgressBar(this);
    widgets_.batchProgress->setObjectName(QStringLiteral("BatchProgress"));
    widgets_.batchProgress->setAccessibleName(tr("batch progress"));
    widgets_.batchProgress->setRange(0, 0);
    layout()->addWidget(widgets_.batchLine);
    layout()->addWidget(widgets_.batchProgress);
}

void BatchWindow::CreateRows(std::size_t places) {
    auto* scroll = new QScrollArea(this);
    widgets_.rows = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The area is always as wide as its rows; it scrolls only downwards.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the rows themselves, not to the area around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    widgets_.list = new QWidget(scroll);
    ReadAsListOfRows(*widgets_.list);
    widgets_.list->setObjectName(QStringLiteral("FilesInFlight"));
    widgets_.list->setAccessibleName(tr("files being encoded"));
    auto* rows = new QVBoxLayout(widgets_.list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < places; ++i) {
        auto* row = new BatchRow(widgets_.list);
        connect(row, &BatchRow::Picked, this, &BatchWindow::Pick);
        row->installEventFilter(&focusFrames_);
        rows->addWidget(row);
        rows_.push_back(row);
    }
    rows->addStretch();
    scroll->setWidget(widgets_.list);
    layout()->addWidget(scroll);
}

void BatchWindow::CreateConsole() {
    widgets_.console = new ConsoleView(kLoggedLines, this);
    widgets_.console->setObjectName(QStringLiteral("EncoderLog"));
    widgets_.console->setAccessibleName(tr("encoder output"));
    widgets_.console->installEventFilter(&focusFrames_);
    widgets_.console->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout()->addWidget(widgets_.console);
}

void BatchWindow::CreateStopButton() {
    widgets_.stop = new QPushButton(tr("stop"), this);
    widgets_.stop->setObjectName(QStringLiteral("StopButton"));
    // Return and Enter do not stop a batch by accident; Space on the button does.
    widgets_.stop->setAutoDefault(false);
    widgets_.stop->installEventFilter(&focusFrames_);
    connect(widgets_.stop, &QPushButton::clicked, this, &BatchWindow::Stop);
    auto* line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(widgets_.stop);
    static_cast<QVBoxLayout*>(layout())->addLayout(line);
}

void BatchWindow::AddRun(RunId run) {
    const auto free = std::ranges::find_if(rows_, [](BatchRow* row) { return !row->Taken(); });
    if (free == rows_.end()) {
        return;
    }
    (*free)->Take(run);
    if (*free == picked_) {
        ShowPickedFromStart();
    } else if (picked_ == nullptr || !picked_->Taken()) {
        Pick(*free);
    }
}

void BatchWindow::ShowBatchPlace(RunId run, const BatchPlace& place) {
    if (BatchRow* row = RowOf(run)) {
        row->SetPlace(place);
    }
    if (count_ == 0) {
        count_ = place.count;
        RedrawBatch();
    }
}

void BatchWindow::AddOutput(RunId run, const QByteArray& text) {
    if (BatchRow* row = RowOf(run)) {
        row->AddOutput(text);
        ScheduleRedraw();
    }
}

void BatchWindow::EndRun(RunId run) {
    BatchRow* row = RowOf(run);
    if (row == nullptr) {
        return;
    }
    if (row == picked_) {
        LogPickedLines();
        // The run has ended: its last line is done too, ended or not.
        const std::string last = row->Output().Line(row->Output().DoneLines());
        if (!last.empty()) {
            widgets_.console->appendPlainText(QString::fromLocal8Bit(last));
        }
    }
    row->Free();
    ScheduleRedraw();
}

void BatchWindow::FileFinished() {
    ++filesFinished_;
    ScheduleRedraw();
}

void BatchWindow::Finish() {
    finished_ = true;
    redrawTimer_.stop();
    Redraw();
    close();
}

bool BatchWindow::Running() const {
    return std::ranges::any_of(rows_, [](const BatchRow* row) { return row->Taken(); });
}

void BatchWindow::closeEvent(QCloseEvent* event) {
    if (!finished_) {
        Stop();
    }
    event->accept();
}

void BatchWindow::Stop() {
    if (stopAsked_) {
        return;
    }
    stopAsked_ = true;
    widgets_.stop->setEnabled(false);
    emit StopAsked();
}

void BatchWindow::Pick(BatchRow* row) {
    if (row == picked_) {
        return;
    }
    if (picked_ != nullptr) {
        picked_->SetPicked(false);
    }
    picked_ = row;
    row->SetPicked(true);
    ShowPickedFromStart();
}

void BatchWindow::ShowPickedFromStart() {
    widgets_.console->clear();
    loggedLines_ = 0;
    LogPickedLines();
}

void BatchWindow::ScheduleRedraw() {
    if (!redrawTimer_.isActive()) {
        redrawTimer_.start();
    }
}

// Only what changed: a row's bar and time left, the lines the picked run ended since, and the
// batch's bar.
void BatchWindow::Redraw() {
    for (BatchRow* row : rows_) {
        if (row->Taken()) {
            row->Redraw();
        }
    }
    LogPickedLines();
    RedrawBatch();
}

void BatchWindow::RedrawBatch() {
    if (count_ == 0) {
        return;
    }
    std::vector<int> percents;
    for (const BatchRow* row : rows_) {
        if (row->Taken()) {
            percents.push_back(row->Percent());
        }
    }
    const BatchEstimate estimate = EstimateBatch(filesFinished_, count_, percents,
                                                 static_cast<double>(elapsed_.elapsed()) / 1000);
    const int steps = static_cast<int>(count_) * kBarStepsPerFile;
    widgets_.batchProgress->setRange(0, steps);
    widgets_.batchProgress->setValue(static_cast<int>(estimate.fraction * steps));
    const QString files = tr("%1 of %2 files").arg(filesFinished_).arg(count_);
    widgets_.batchProgress->setFormat(files);
    const QString line = tr("%1 done, %2").arg(files, TimeLeftText(estimate.secondsLeft));
    if (widgets_.batchLine->text() != line) {
        widgets_.batchLine->setText(line);
    }
    // A screen reader is told each file finished, not each second of the estimate.
    if (widgets_.batchLine->accessibleName() != files) {
        widgets_.batchLine->setAccessibleName(files);
    }
    emit ProgressChanged(estimate.fraction);
}

void BatchWindow::LogPickedLines() {
    if (picked_ == nullptr || !picked_->Taken()) {
        return;
    }
    const EncoderOutput& output = picked_->Output();
    // Lines that scrolled off before a redraw reached them are passed over.
    const std::size_t first = std::max(loggedLines_, output.FirstKeptLine());
    const std::size_t end = output.DoneLines();
    if (first >= end) {
        return;
    }
    QStringList lines;
    for (std::size_t line = first; line < end; ++line) {
        lines << QString::fromLocal8Bit(output.Line(line));
    }
    widgets_.console->appendPlainText(lines.join(QLatin1Char('\n')));
    loggedLines_ = end;
}

BatchRow* BatchWindow::RowOf(RunId run) const {
    if (run == kNoRun) {
        return nullptr;
    }
    const auto found =
        std::ranges::find_if(rows_, [run](const BatchRow* row) { return row->Run() == run; });
    return found == rows_.end() ? nullptr : *found;
}
