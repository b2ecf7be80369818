#include "TMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <cstdio>

#include "AllCoresChoice.h"
#include "CommandLineBuilder.h"
#include "EncoderContract.h"
#include "LocalFileName.h"
#include "PathSized.h"
#include "ShowMessageBox.h"

namespace {

constexpr int kPriorityMax = 4;

QString IntToPChar(int value) {
    return QString::number(value);
}

QString NotNumericText(NumericField field) {
    switch (field) {
        case NumericField::VbrQuality:
            return TMainWindow::tr(
                "!!! ERROR at vbr quality settings: only numeric values are allowed");
        case NumericField::Bitrate:
            return TMainWindow::tr(
                "!!! ERROR at bitrate settings: only numeric values are allowed");
        case NumericField::ResampleRate:
            return TMainWindow::tr(
                "!!! ERROR at resample settings: only numeric values are allowed");
    }
    return {};
}

}  // namespace

TMainWindow::TMainWindow(const QString& title, const QString& profilePath, QDBusConnection bus)
    : TMainWindow(title, profilePath, bus, CellScale::OnScreen(QApplication::font(), kClientSize)) {
}

TMainWindow::TMainWindow(const QString& title, const QString& profilePath, QDBusConnection bus,
                         CellScale scale)
    : TColorWindow(title, scale.Scaled(kClientSize), bus),
      form_(this, scale),
      conversion_(*this, bus),
      encoderWindows_(conversion_.Launcher()),
      taskbar_(bus),
      settings_(profilePath),
      chooser_(this),
      input_(InputEdit(), conversion_.Files()),
      marquee_(InputEdit()),
      ticks_(this, std::chrono::milliseconds(kTickMs),
             {.tick = [this] { TimerTick(); },
              .mayGoAlone = [this] { return NothingButTheMarqueeMoves(); },
              .tickAlone = [this] { marquee_.TickAlone(); },
              .takenBack = [this] { marquee_.CatchUp(); }}) {
    setAttribute(Qt::WA_DeleteOnClose);
    BindButton("BrowseInputButton", &TMainWindow::BrowseInput);
    BindButton("MakeBatchButton", &TMainWindow::MakeBatch);
    BindButton("StartButton", &TMainWindow::StartConversion);
    BindButton("BrowseEncoderButton", &TMainWindow::BrowseEncoder);
    SetupWindow();
    // The window itself holds the focus until the user gives it to a control.
    setFocus();
}

void TMainWindow::BindButton(const char* name, void (TMainWindow::*command)()) {
    connect(form_.Get<QPushButton>(name), &QPushButton::clicked, this, command);
}

void TMainWindow::SetupWindow() {
    Field("EncoderEdit")->setText(PathSized(settings_.EncoderLocation()));
    SetFirstStates(form_);
    // Only their "..." fills these two: shown, and read to a screen reader, as read-only rather
    // than unavailable, and left out of Tab like the other texts that cannot be changed.
    InputEdit()->setReadOnly(true);
    InputEdit()->setFocusPolicy(Qt::NoFocus);
    Field("EncoderEdit")->setReadOnly(true);
    Field("EncoderEdit")->setFocusPolicy(Qt::NoFocus);
    Field("ResampleEdit")->setEnabled(false);
    auto* priority = form_.Get<QScrollBar>("PriorityBar");
    priority->setRange(0, kPriorityMax);
    priority->setValue(kPriorityMax);
    BuildCommandLine();
    new AllCoresChoice(AddMenuChoice(tr("encode on all cores")), settings_, conversion_);
    ConnectBatchWindow();
    ticks_.Start();
    auto* drops = new DropTarget(this);
    connect(drops, &DropTarget::Dropped, this, &TMainWindow::TakeDrop);
}

void TMainWindow::ConnectBatchWindow() {
    connect(&encoderWindows_, &EncoderWindows::StopAsked, this,
            [this] { conversion_.Interrupt(); });
    connect(&encoderWindows_, &EncoderWindows::BatchProgress, this,
            [this](double fraction) { taskbar_.ShowProgress(fraction); });
    connect(&encoderWindows_, &EncoderWindows::BatchWindowClosed, this,
            [this] { taskbar_.Clear(); });
}

bool TMainWindow::focusNextPrevChild(bool next) {
    form_.KeepEachRadioATabStop();
    return TColorWindow::focusNextPrevChild(next);
}

void TMainWindow::ShowWithoutActivating() {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setVisible(true);
}

QPlainTextEdit* TMainWindow::InputEdit() const {
    return form_.Get<QPlainTextEdit>("InputEdit");
}

QLineEdit* TMainWindow::Field(const char* name) const {
    return form_.Get<QLineEdit>(name);
}

void TMainWindow::TimerTick() {
    SetScreenSaverAllowed(Checked("ScreenSaverCheck"));
    // The idle window is repainted only where something changed.
    auto* readout = form_.Get<QLabel>("PriorityReadout");
    const QString priority = IntToPChar(PriorityPosition());
    if (readout->text() != priority) {
        readout->setText(priority);
    }
    marquee_.Tick();
    conversion_.Tick();
}

bool TMainWindow::NothingButTheMarqueeMoves() {
    // The screen saver's choice and the priority change only with an event, which takes the
    // ticks back; a batch steps on every tick.
    return !conversion_.Engine().State().Converting && !conversion_.EncoderRunning() &&
           marquee_.CanMoveAlone();
}

bool TMainWindow::RefusedWhileEncoderRuns() {
    if (!conversion_.EncoderRunning()) {
        return false;
    }
    // Files handed over by later starts arrive while the box is open; the one box answers them.
    if (refusalShown_) {
        return true;
    }
    refusalShown_ = true;
    ShowMessageBox(this, tr("LAME already running"), QMessageBox::Warning);
    refusalShown_ = false;
    return true;
}

void TMainWindow::BrowseEncoder() {
    if (RefusedWhileEncoderRuns()) {
        return;
    }
    const QString path = chooser_.Choose(
        tr("choose lame location"), tr("Lame executable") + QStringLiteral(" (lame)"), QString());
    if (!path.isEmpty()) {
        Field("EncoderEdit")->setText(path);
    }
}

void TMainWindow::BrowseInput() {
    if (RefusedWhileEncoderRuns()) {
        return;
    }
    const QString path =
        chooser_.Choose(tr("choose input file"), tr("PCM files") + QStringLiteral(" (*.wav)"),
                        QStringLiteral("wav"));
    if (!path.isEmpty()) {
        input_.TakeFile(path);
    }
}

void TMainWindow::MakeBatch() {
    if (RefusedWhileEncoderRuns() ||
        !RequireEncoder(MissingEncoder::EmptyOrNotAvailable, QMessageBox::Warning) ||
        !RequireInput()) {
        return;
    }
    input_.MakeBatchPattern();
}

void TMainWindow::StartConversion() {
    if (RefusedWhileEncoderRuns() ||
        !RequireEncoder(MissingEncoder::Empty, QMessageBox::Critical) || !RequireBitrate() ||
        !RequireInput()) {
        return;
    }
    BuildCommandLine();
    // A line stopped at a field that is no number could only fail on every file.
    if (commandLine_.IsError()) {
        return;
    }
    encoderWindows_.BeginBatch(conversion_.Jobs());
    conversion_.Start(ToLocalFileName(input_.Text()));
}

bool TMainWindow::RequireEncoder(MissingEncoder missing, QMessageBox::Icon icon) {
    const QString encoder = Field("EncoderEdit")->text();
    const bool notAvailable = missing == MissingEncoder::EmptyOrNotAvailable &&
                              encoder == MainForm::tr(MainForm::kNotAvailable);
    if (!encoder.isEmpty() && !notAvailable) {
        return true;
    }
    if (ShowMessageBox(this, tr("first you have to specify a path to LAME.EXE"), icon,
                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        return false;
    }
    BrowseEncoder();
    // Only an empty location stops here: "n/a" is not looked at again.
    return !Field("EncoderEdit")->text().isEmpty();
}

bool TMainWindow::RequireBitrate() {
    if (!Field("BitrateEdit")->text().isEmpty() || Checked("VbrCheck")) {
        return true;
    }
    ShowMessageBox(this, tr("You disabled VBR. So enter a valid bitrate."), QMessageBox::Warning);
    return false;
}

bool TMainWindow::RequireInput() {
    if (!input_.Text().isEmpty()) {
        return true;
    }
    BrowseInput();
    if (!input_.Text().isEmpty()) {
        return true;
    }
    ShowMessageBox(
        this,
        tr("sorry, but you have to specify a valid input pcm file before starting any conversion"),
        QMessageBox::Warning);
    return false;
}

void TMainWindow::BuildCommandLine() {
    commandLine_ = ::BuildCommandLine(OptionsOf(form_));
    if (const std::optional<NumericField> field = commandLine_.FailedField()) {
        form_.Get<QLabel>("ErrorStatic")->setText(NotNumericText(*field));
    }
}

void TMainWindow::OpenInput(const QString& path) {
    if (RefusedWhileEncoderRuns()) {
        return;
    }
    // The file dialog offers only existing files; a file gone since it was handed over is not
    // one the user could have chosen.
    if (!IsLocalFile(path)) {
        std::fputs(qPrintable(tr("ondrix: not a file: %1\n").arg(path)), stderr);
        return;
    }
    input_.TakeFile(path);
}

void TMainWindow::TakeDrop(const DroppedInput& drop) {
    if (RefusedWhileEncoderRuns()) {
        return;
    }
    input_.TakeDrop(drop);
}

bool TMainWindow::ReplaceOriginalChecked() const {
    return Checked("ReplaceCheck");
}

int TMainWindow::PriorityPosition() const {
    return form_.Get<QScrollBar>("PriorityBar")->value();
}

void TMainWindow::ShowEraseFailure(const std::string& name) {
    const QString text = tr("%1 can not be erased").arg(FromLocalFileName(name));
    ShowMessageBox(this, text, QMessageBox::Warning);
}

void TMainWindow::EncoderLaunched(RunId run, const BatchPlace& place) {
    encoderWindows_.ShowBatchPlace(run, place);
}

void TMainWindow::FileFinished(const FinishedFile& file) {
    // A file stopped midway is not done: the batch's bar and line count as the summary does.
    if (file.result != FileResult::Stopped) {
        encoderWindows_.FileFinished();
    }
}

void TMainWindow::BatchEnded(const std::vector<FinishedFile>&) {
    // The conversion has reported the batch; the window shows nothing more of it.
    encoderWindows_.EndBatch();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (!shutDown_) {
        shutDown_ = true;
        Done();
    }
    TColorWindow::closeEvent(event);
}

void TMainWindow::Done() {
    // Encoders still running finish their files alone; each output keeps the name it was given.
    conversion_.Stop();
    encoderWindows_.EndBatch();
    ticks_.Stop();
    SetScreenSaverAllowed(true);
    if (sessionEnding_) {
        return;
    }
    settings_.SetShownEncoderLocation(Field("EncoderEdit")->text());
    if (!settings_.Save()) {
        ShowMessageBox(this, tr("error during modifing win.ini"));
    }
}
