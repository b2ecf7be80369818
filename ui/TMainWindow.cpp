#include "TMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cstdio>

#include "CommandLineBuilder.h"
#include "EncoderContract.h"
#include "LocalFileName.h"
#include "ShowMessageBox.h"
#include "UsableCores.h"

namespace {

const QString kSection = QStringLiteral("Ondrix");
const QString kPathKey = QStringLiteral("Path");

// Fields and the profile value are read into path-sized buffers: 259 characters and the end.
constexpr qsizetype kReadLimit = 259;
constexpr int kPriorityMax = 4;

// The check states of start-up, in the order they are set.
const std::pair<const char*, bool> kFirstStates[] = {
    {"MonoRadio", false},       {"StereoRadio", true},      {"JointRadio", false},
    {"MidSideRadio", false},    {"PsychoCheck", false},     {"Band21Check", false},
    {"BlockTypesCheck", false}, {"HighQualityCheck", true}, {"VbrCheck", true},
    {"SwapBytesCheck", false},  {"CrcCheck", true},         {"CopyrightCheck", false},
    {"CopyCheck", false},
};

QString IntToPChar(int value) {
    return QString::number(value);
}

// The first kReadLimit characters; one outside the Basic Multilingual Plane counts once and is
// never split.
QString Bounded(const QString& text) {
    qsizetype end = 0;
    for (qsizetype count = 0; count < kReadLimit && end < text.size(); ++count) {
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    }
    return text.left(end);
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
      engine_(lfnServices_, launcher_, verifier_, *this),
      encoderWindows_(launcher_),
      profile_(profilePath),
      jobs_(profile_),
      reporter_(bus),
      chooser_(this),
      marquee_(InputEdit()) {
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
    storedLocation_ = profile_.ReadString(kSection, kPathKey, kDefaultEncoderLocation);
    Field("EncoderEdit")->setText(Bounded(storedLocation_));
    SetInitialStates();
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
    engine_.SetJobs(jobs_.Jobs());
    AddAllCoresChoice();
    // Queued, so that the step runs after the launcher or the verifier has dealt with the end.
    connect(
        &launcher_, &ProcessLauncher::RunEnded, this, [this] { engine_.RunOrVerdictEnded(); },
        Qt::QueuedConnection);
    connect(
        &verifier_, &ReadBackVerifier::VerdictReady, this, [this] { engine_.RunOrVerdictEnded(); },
        Qt::QueuedConnection);
    tickTimer_ = new QTimer(this);
    tickTimer_->setObjectName(QStringLiteral("TickTimer"));
    connect(tickTimer_, &QTimer::timeout, this, &TMainWindow::TimerTick);
    // Coarse: the tick may come a few milliseconds early or late, so that the system can wake
    // the program together with others.
    tickTimer_->setTimerType(Qt::CoarseTimer);
    tickTimer_->start(kTickMs);
    auto* drops = new DropTarget(this);
    connect(drops, &DropTarget::Dropped, this, &TMainWindow::TakeDrop);
}

void TMainWindow::SetInitialStates() {
    for (const auto& [name, checked] : kFirstStates) {
        form_.Get<QAbstractButton>(name)->setChecked(checked);
    }
    // Disabled, it stays unchecked: the resample option cannot be switched on.
    form_.Get<QCheckBox>("ResampleCheck")->setEnabled(false);
}

void TMainWindow::AddAllCoresChoice() {
    // A number of two or more set by hand is the user's "all cores", given back when the item is
    // checked again; otherwise it is every core this process may use.
    allCoresJobs_ = jobs_.Jobs() >= 2 ? jobs_.Jobs() : UsableCores();
    QAction* choice = AddMenuChoice(tr("encode on all cores"));
    choice->setObjectName(QStringLiteral("AllCoresChoice"));
    choice->setChecked(jobs_.Jobs() >= 2);
    // With one usable core there is nothing to switch to.
    choice->setEnabled(allCoresJobs_ >= 2);
    connect(choice, &QAction::toggled, this, &TMainWindow::EncodeOnAllCores);
}

void TMainWindow::EncodeOnAllCores(bool on) {
    jobs_.SetJobs(on ? allCoresJobs_ : 1);
    // A batch under way keeps its places; the next one takes the new number.
    engine_.SetJobs(jobs_.Jobs());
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

bool TMainWindow::Checked(const char* name) const {
    if (const auto* box = qobject_cast<QCheckBox*>(form_.Get<QAbstractButton>(name))) {
        return box->checkState() == Qt::Checked;
    }
    return form_.Get<QRadioButton>(name)->isChecked();
}

QString TMainWindow::InputText() const {
    return InputEdit()->toPlainText();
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
    engine_.BatchStep();
}

bool TMainWindow::RefusedWhileEncoderRuns() {
    if (!launcher_.EncoderRunning()) {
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
        TakeInput(path);
    }
}

void TMainWindow::TakeInput(const QString& path) {
    // A failed conversion leaves the result of the last good one; the flag is not examined.
    const std::string& longName = lfnServices_.LfnLongName(ToLocalFileName(path));
    InputEdit()->setPlainText(FromLocalFileName(longName));
}

void TMainWindow::MakeBatch() {
    if (RefusedWhileEncoderRuns() ||
        !RequireEncoder(MissingEncoder::EmptyOrNotAvailable, QMessageBox::Warning) ||
        !RequireInput()) {
        return;
    }
    const QString text = InputText();
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        InputEdit()->setPlainText(text.left(slash + 1) + QStringLiteral("*.WAV"));
    }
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
    engine_.BeginBatch(ToLocalFileName(InputText()));
    // With several places every one is free now; the first files need not wait for a tick. One
    // at a time keeps to its ticks.
    if (engine_.Jobs() > 1) {
        engine_.BatchStep();
    }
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
    if (!InputText().isEmpty()) {
        return true;
    }
    BrowseInput();
    if (!InputText().isEmpty()) {
        return true;
    }
    ShowMessageBox(
        this,
        tr("sorry, but you have to specify a valid input pcm file before starting any conversion"),
        QMessageBox::Warning);
    return false;
}

void TMainWindow::BuildCommandLine() {
    EncoderOptions options;
    options.encoderLocation = ToLocalFileName(Field("EncoderEdit")->text());
    options.mono = Checked("MonoRadio");
    options.stereo = Checked("StereoRadio");
    options.jointStereo = Checked("JointRadio");
    options.midSideStereo = Checked("MidSideRadio");
    options.disablePsychoAcoustics = Checked("PsychoCheck");
    options.disableBand21Cutoff = Checked("Band21Check");
    options.allowBlockTypes = Checked("BlockTypesCheck");
    options.higherQuality = Checked("HighQualityCheck");
    options.enableVbr = Checked("VbrCheck");
    options.resample = Checked("ResampleCheck");
    options.swapBytes = Checked("SwapBytesCheck");
    options.crcProtection = Checked("CrcCheck");
    options.markCopyrighted = Checked("CopyrightCheck");
    options.markCopy = Checked("CopyCheck");
    options.vbrQuality = Bounded(Field("QualityEdit")->text()).toStdString();
    options.bitrate = Bounded(Field("BitrateEdit")->text()).toStdString();
    options.resampleRate = Bounded(Field("ResampleEdit")->text()).toStdString();
    commandLine_ = ::BuildCommandLine(options);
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
    TakeInput(path);
}

void TMainWindow::TakeDrop(const DroppedInput& drop) {
    if (RefusedWhileEncoderRuns()) {
        return;
    }
    if (drop.kind == DroppedInput::Kind::WavFile) {
        TakeInput(drop.path);
        return;
    }
    // The folder's long form, so that the text is the one "make batch" makes from a file chosen
    // in it; a folder gone meanwhile leaves the input as it was.
    const std::string& longName = lfnServices_.LfnLongName(ToLocalFileName(drop.path));
    if (!lfnServices_.DosFailed()) {
        const QDir folder(FromLocalFileName(longName));
        InputEdit()->setPlainText(folder.filePath(QStringLiteral("*.WAV")));
    }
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

void TMainWindow::BatchEnded(const std::vector<FinishedFile>& files) {
    reporter_.Report(files);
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
    engine_.StopBatch();
    tickTimer_->stop();
    SetScreenSaverAllowed(true);
    if (sessionEnding_) {
        return;
    }
    if (!profile_.WriteString(kSection, kPathKey, LocationToSave()) || !jobs_.Save()) {
        ShowMessageBox(this, tr("error during modifing win.ini"));
    }
}

QString TMainWindow::LocationToSave() const {
    // The field shows no more than the start of a long stored value; left as it was shown, the
    // value is kept whole rather than cut to what the field could hold.
    const QString shown = Field("EncoderEdit")->text();
    return shown == Bounded(storedLocation_) ? storedLocation_ : shown;
}
