#include "TMainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <cstdio>

#include "BatchSummary.h"
#include "CommandLineBuilder.h"
#include "EncoderContract.h"
#include "ShowMessageBox.h"
#include "TextFitsBox.h"

namespace {

const QString kSection = QStringLiteral("Ondrix");
const QString kPathKey = QStringLiteral("Path");
// The encoder location's text before the profile is read, and what "make batch" takes for none.
const char* const kNotAvailable = QT_TRANSLATE_NOOP("TMainWindow", "n/a");

// The longest text the marquee measures; longer texts scroll as if they ended there.
constexpr int kMarqueeTextLimit = 259;
// Fields and the profile value are read into path-sized buffers: 259 characters and the end.
constexpr qsizetype kReadLimit = 259;
constexpr int kPriorityMax = 4;
constexpr int kPriorityPageStep = 2;

QString IntToPChar(int value) {
    return QString::number(value);
}

bool Checked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

bool Checked(const QRadioButton* radio) {
    return radio->isChecked();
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

// The drop cursor: taken for one WAV file or one folder. While the encoder runs the drop is still
// taken, so that it can say why it does nothing.
void AnswerDrag(QDragMoveEvent* event) {
    if (ReadDroppedInput(event->mimeData()).kind == DroppedInput::Kind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

std::string LocalPath(const QString& text) {
    return QFile::encodeName(text).toStdString();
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
      scale_(scale),
      engine_(lfnServices_, launcher_, *this),
      encoderWindows_(launcher_),
      profile_(profilePath),
      notifier_(bus) {
    setFont(scale_.Font());
    setAttribute(Qt::WA_DeleteOnClose);
    QCoreApplication::instance()->installEventFilter(this);
    CreateInputGroup();
    CreateGeneralGroup();
    CreateQualitySettings();
    CreateOutputOptions();
    CreateFormatTables();
    NameControls();
    NameFieldsForScreenReaders();
    KeepButtonKeys();
    ShowCutTextsAsToolTips();
    SetupWindow();
    // The window itself holds the focus until the user gives it to a control.
    setFocus();
}

void TMainWindow::CreateInputGroup() {
    AddControl<QGroupBox>(tr("input"), {10, 10, 350, 60});
    edits_.InputEdit = AddInputEdit({20, 32, 310, 25});
    buttons_.BrowseInputButton = AddButton(tr("..."), {332, 37, 20, 15}, &TMainWindow::BrowseInput);
}

void TMainWindow::CreateGeneralGroup() {
    AddControl<QGroupBox>(tr("general"), {10, 80, 350, 160});
    buttons_.MakeBatchButton =
        AddButton(tr("make batch"), {20, 105, 80, 20}, &TMainWindow::MakeBatch);
    buttons_.StartButton =
        AddButton(tr("start"), {120, 105, 80, 20}, &TMainWindow::StartConversion);
    buttons_.StartButton->setDefault(true);
    AddStatic(tr("lame location:"), {20, 140, 100, 20});
    edits_.EncoderEdit = AddControl<QLineEdit>(tr(kNotAvailable), {120, 137, 210, 25});
    buttons_.BrowseEncoderButton =
        AddButton(tr("..."), {332, 142, 20, 15}, &TMainWindow::BrowseEncoder);
    AddStatic(tr("lame priority (0=idle, 4=highest):"), {20, 180, 210, 20});
    displays_.PriorityReadout = AddStatic(QStringLiteral("4"), {234, 180, 10, 20});
    displays_.PriorityBar = AddScrollBar({251, 180, 100, 0});
    checks_.ReplaceCheck = AddControl<QCheckBox>(tr("replace original"), {20, 210, 150, 20});
    checks_.ScreenSaverCheck = AddControl<QCheckBox>(tr("permit screensaver"), {200, 210, 150, 20});
}

void TMainWindow::CreateQualitySettings() {
    AddControl<QGroupBox>(tr("output"), {380, 10, 350, 425});
    AddControl<QGroupBox>(tr("quality settings"), {390, 55, 330, 175});
    AddControl<QGroupBox>(tr("mode"), {400, 75, 310, 80});
    // Siblings under one parent: the four radio buttons exclude one another.
    radios_.MonoRadio = AddControl<QRadioButton>(tr("mono"), {420, 100, 120, 20});
    radios_.StereoRadio = AddControl<QRadioButton>(tr("stereo"), {570, 100, 120, 20});
    radios_.JointRadio = AddControl<QRadioButton>(tr("joint stereo"), {420, 125, 120, 20});
    radios_.MidSideRadio = AddControl<QRadioButton>(tr("mid/side stereo"), {570, 125, 120, 20});
    checks_.PsychoCheck =
        AddControl<QCheckBox>(tr("disable psycho-accoustics"), {522, 170, 190, 20});
    checks_.Band21Check = AddControl<QCheckBox>(tr("disable band 21 cutoff"), {522, 200, 190, 20});
    checks_.BlockTypesCheck = AddControl<QCheckBox>(tr("allow block types"), {401, 200, 110, 20});
    checks_.HighQualityCheck = AddControl<QCheckBox>(tr("higher quality"), {401, 170, 110, 20});
    AddStatic(tr("bitrate [kbps] (vbr min. bitrate):"), {391, 32, 200, 20});
    edits_.BitrateEdit = AddControl<QLineEdit>(QString(), {597, 29, 123, 25});
}

void TMainWindow::CreateOutputOptions() {
    AddControl<QGroupBox>(tr("variable bit rate"), {390, 240, 330, 90});
    checks_.VbrCheck = AddControl<QCheckBox>(tr("enable vbr"), {400, 265, 100, 20});
    AddStatic(tr("quality (0=highest, 9=lowest):"), {400, 295, 190, 20});
    edits_.QualityEdit = AddControl<QLineEdit>(QStringLiteral("0"), {600, 292, 100, 25});
    checks_.ResampleCheck = AddControl<QCheckBox>(tr("resample [kHz]: "), {391, 345, 120, 20});
    edits_.ResampleEdit = AddControl<QLineEdit>(QStringLiteral("48"), {510, 342, 100, 25});
    checks_.SwapBytesCheck = AddControl<QCheckBox>(tr("swap bytes"), {391, 380, 150, 20});
    checks_.CrcCheck = AddControl<QCheckBox>(tr("CRC error protection"), {560, 380, 150, 20});
    checks_.CopyrightCheck = AddControl<QCheckBox>(tr("mark as copyrighted"), {391, 405, 150, 20});
    checks_.CopyCheck = AddControl<QCheckBox>(tr("mark as copy"), {560, 405, 150, 20});
}

void TMainWindow::CreateFormatTables() {
    AddControl<QGroupBox>(tr("MPEG1"), {10, 250, 350, 85});
    AddStatic(tr("samplerates(kHz): 32 44.1 48"), {20, 272, 330, 30});
    AddStatic(tr("bitrates(kbs): 32 48 56 64 80 96 112 128 160 192 224 256 320"),
              {20, 292, 330, 30});
    AddControl<QGroupBox>(tr("MPEG2"), {10, 350, 350, 85});
    AddStatic(tr("samplerates(kHz): 16 22.05 24"), {20, 372, 330, 30});
    // The last line of the tables doubles as the place where command-line errors appear.
    displays_.ErrorStatic = AddStatic(
        tr("bitrates(kbs): 8 16 24 32 40 48 56 64 80 96 112 128 144 160"), {20, 392, 330, 30});
}

void TMainWindow::NameControls() {
    // Object names follow the fields, for accessibility tools and the tests.
    const std::initializer_list<std::pair<QWidget*, const char*>> named = {
        {edits_.InputEdit, "InputEdit"},
        {edits_.QualityEdit, "QualityEdit"},
        {edits_.BitrateEdit, "BitrateEdit"},
        {edits_.ResampleEdit, "ResampleEdit"},
        {edits_.EncoderEdit, "EncoderEdit"},
        {radios_.MonoRadio, "MonoRadio"},
        {radios_.StereoRadio, "StereoRadio"},
        {radios_.JointRadio, "JointRadio"},
        {radios_.MidSideRadio, "MidSideRadio"},
        {checks_.PsychoCheck, "PsychoCheck"},
        {checks_.Band21Check, "Band21Check"},
        {checks_.BlockTypesCheck, "BlockTypesCheck"},
        {checks_.HighQualityCheck, "HighQualityCheck"},
        {checks_.VbrCheck, "VbrCheck"},
        {checks_.ResampleCheck, "ResampleCheck"},
        {checks_.SwapBytesCheck, "SwapBytesCheck"},
        {checks_.CrcCheck, "CrcCheck"},
        {checks_.CopyrightCheck, "CopyrightCheck"},
        {checks_.CopyCheck, "CopyCheck"},
        {checks_.ReplaceCheck, "ReplaceCheck"},
        {checks_.ScreenSaverCheck, "ScreenSaverCheck"},
        {buttons_.BrowseInputButton, "BrowseInputButton"},
        {buttons_.MakeBatchButton, "MakeBatchButton"},
        {buttons_.StartButton, "StartButton"},
        {buttons_.BrowseEncoderButton, "BrowseEncoderButton"},
        {displays_.ErrorStatic, "ErrorStatic"},
        {displays_.PriorityReadout, "PriorityReadout"},
        {displays_.PriorityBar, "PriorityBar"},
    };
    for (const auto& [control, name] : named) {
        control->setObjectName(QString::fromLatin1(name));
    }
}

void TMainWindow::NameFieldsForScreenReaders() {
    // Buttons, check boxes and texts are read by their own texts; a field is read by the text
    // beside it, which the screen reader cannot tell from the layout alone.
    const std::initializer_list<std::pair<QWidget*, QString>> named = {
        {edits_.InputEdit, tr("input")},
        {edits_.EncoderEdit, tr("lame location:")},
        {displays_.PriorityBar, tr("lame priority (0=idle, 4=highest):")},
        {edits_.BitrateEdit, tr("bitrate [kbps] (vbr min. bitrate):")},
        {edits_.QualityEdit, tr("quality (0=highest, 9=lowest):")},
        {edits_.ResampleEdit, tr("resample [kHz]: ")},
    };
    for (const auto& [control, name] : named) {
        control->setAccessibleName(name);
    }
}

void TMainWindow::KeepButtonKeys() {
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        button->installEventFilter(&buttonKeys_);
    }
}

void TMainWindow::ShowCutTextsAsToolTips() {
    // Measured, since which texts are cut depends on the desktop's font and style.
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!TextFitsBox(control)) {
            control->setToolTip(control->property("text").toString());
        }
    }
}

template <class Control>
Control* TMainWindow::AddControl(const QString& text, QRect place) {
    auto* control = new Control(text, this);
    Place(control, place);
    return control;
}

void TMainWindow::Place(QWidget* control, QRect place) const {
    control->setGeometry(scale_.Scaled(place));
}

QPushButton* TMainWindow::AddButton(const QString& text, QRect place,
                                    void (TMainWindow::*command)()) {
    auto* button = AddControl<QPushButton>(text, place);
    connect(button, &QPushButton::clicked, this, command);
    return button;
}

QLabel* TMainWindow::AddStatic(const QString& text, QRect place) {
    auto* label = AddControl<QLabel>(text, place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPlainTextEdit* TMainWindow::AddInputEdit(QRect place) {
    // One unwrapped line without scroll bars, so the tick can move it sideways by characters.
    auto* edit = new QPlainTextEdit(this);
    Place(edit, place);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return edit;
}

QScrollBar* TMainWindow::AddScrollBar(QRect place) {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    Place(bar, place);
    // The standard height is the platform's own, not a size of the table.
    bar->resize(bar->width(), style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar));
    bar->setPageStep(kPriorityPageStep);
    return bar;
}

void TMainWindow::SetupWindow() {
    edits_.EncoderEdit->setText(
        Bounded(profile_.ReadString(kSection, kPathKey, kDefaultEncoderLocation)));
    SetInitialStates();
    edits_.InputEdit->setEnabled(false);
    edits_.ResampleEdit->setEnabled(false);
    edits_.EncoderEdit->setEnabled(false);
    displays_.PriorityBar->setRange(0, kPriorityMax);
    displays_.PriorityBar->setValue(kPriorityMax);
    BuildCommandLine();
    tickTimer_ = new QTimer(this);
    tickTimer_->setObjectName(QStringLiteral("TickTimer"));
    connect(tickTimer_, &QTimer::timeout, this, &TMainWindow::TimerTick);
    tickTimer_->start(kTickMs);
    AcceptDroppedFiles();
}

void TMainWindow::SetInitialStates() {
    radios_.MonoRadio->setChecked(false);
    radios_.StereoRadio->setChecked(true);
    radios_.JointRadio->setChecked(false);
    radios_.MidSideRadio->setChecked(false);
    checks_.PsychoCheck->setCheckState(Qt::Unchecked);
    checks_.Band21Check->setCheckState(Qt::Unchecked);
    checks_.BlockTypesCheck->setCheckState(Qt::Unchecked);
    checks_.HighQualityCheck->setCheckState(Qt::Checked);
    checks_.VbrCheck->setCheckState(Qt::Checked);
    checks_.ResampleCheck->setEnabled(false);
    checks_.SwapBytesCheck->setCheckState(Qt::Unchecked);
    checks_.CrcCheck->setCheckState(Qt::Checked);
    checks_.CopyrightCheck->setCheckState(Qt::Unchecked);
    checks_.CopyCheck->setCheckState(Qt::Unchecked);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (!shutDown_) {
        shutDown_ = true;
        Done();
    }
    TColorWindow::closeEvent(event);
}

void TMainWindow::Done() {
    // The encoder started last is left running; its output keeps the name it gave it.
    engine_.StopBatch();
    tickTimer_->stop();
    SetScreenSaverAllowed(true);
    if (sessionEnding_) {
        return;
    }
    if (!profile_.WriteString(kSection, kPathKey, edits_.EncoderEdit->text())) {
        ShowMessageBox(this, tr("error during modifing win.ini"));
    }
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // While the window is open, only the session manager asks the program to quit, when the
    // session really ends; the quit then closes the window. A checkpoint or a logout that is
    // cancelled only asks to save data, which changes nothing here.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        sessionEnding_ = true;
    }
    return TColorWindow::eventFilter(watched, event);
}

bool TMainWindow::focusNextPrevChild(bool /*next*/) {
    // Tab does not move the focus between the controls of this window.
    return true;
}

void TMainWindow::ShowWithoutActivating() {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setVisible(true);
}

void TMainWindow::BuildCommandLine() {
    EncoderOptions options;
    options.encoderLocation = LocalPath(edits_.EncoderEdit->text());
    options.mono = Checked(radios_.MonoRadio);
    options.stereo = Checked(radios_.StereoRadio);
    options.jointStereo = Checked(radios_.JointRadio);
    options.midSideStereo = Checked(radios_.MidSideRadio);
    options.disablePsychoAcoustics = Checked(checks_.PsychoCheck);
    options.disableBand21Cutoff = Checked(checks_.Band21Check);
    options.allowBlockTypes = Checked(checks_.BlockTypesCheck);
    options.higherQuality = Checked(checks_.HighQualityCheck);
    options.enableVbr = Checked(checks_.VbrCheck);
    options.resample = Checked(checks_.ResampleCheck);
    options.swapBytes = Checked(checks_.SwapBytesCheck);
    options.crcProtection = Checked(checks_.CrcCheck);
    options.markCopyrighted = Checked(checks_.CopyrightCheck);
    options.markCopy = Checked(checks_.CopyCheck);
    options.vbrQuality = Bounded(edits_.QualityEdit->text()).toStdString();
    options.bitrate = Bounded(edits_.BitrateEdit->text()).toStdString();
    options.resampleRate = Bounded(edits_.ResampleEdit->text()).toStdString();
    commandLine_ = ::BuildCommandLine(options);
    if (const std::optional<NumericField> field = commandLine_.FailedField()) {
        displays_.ErrorStatic->setText(NotNumericText(*field));
    }
}

void TMainWindow::TimerTick() {
    SetScreenSaverAllowed(Checked(checks_.ScreenSaverCheck));
    displays_.PriorityReadout->setText(IntToPChar(displays_.PriorityBar->value()));
    marquee_.Tick(std::min<int>(InputText().size(), kMarqueeTextLimit));
    ScrollInputTo(marquee_.ScrollPos());
    engine_.BatchStep();
}

void TMainWindow::ScrollInputTo(int characters) {
    QScrollBar* sideways = edits_.InputEdit->horizontalScrollBar();
    const int offset = characters * edits_.InputEdit->fontMetrics().averageCharWidth();
    // The field's own range ends where its text does; the marquee goes on past the end.
    sideways->setMaximum(std::max(sideways->maximum(), offset));
    sideways->setValue(offset);
}

QString TMainWindow::InputText() const {
    return edits_.InputEdit->toPlainText();
}

bool TMainWindow::ReplaceOriginalChecked() const {
    return Checked(checks_.ReplaceCheck);
}

int TMainWindow::PriorityPosition() const {
    return displays_.PriorityBar->value();
}

void TMainWindow::ShowEraseFailure(const std::string& name) {
    const QString text =
        tr("%1 can not be erased").arg(QFile::decodeName(QByteArray::fromStdString(name)));
    ShowMessageBox(this, text, QMessageBox::Warning);
}

void TMainWindow::EncoderLaunched(RunId run, const BatchPlace& place) {
    encoderWindows_.ShowBatchPlace(run, place);
}

void TMainWindow::BatchEnded(const std::vector<FinishedFile>& files) {
    const BatchSummary summary(files);
    // For those who started the program from a terminal, where a notification may never show.
    for (const QString& line : summary.Lines()) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
    notifier_.Notify(summary.Body());
}

bool TMainWindow::RefusedWhileEncoderRuns() {
    if (!launcher_.EncoderRunning()) {
        return false;
    }
    ShowMessageBox(this, tr("LAME already running"), QMessageBox::Warning);
    return true;
}

QString TMainWindow::PickFile(const QString& filter, const QString& defaultSuffix) {
    const QString folder = dialogFolder_.isEmpty() ? QDir::currentPath() : dialogFolder_;
    QFileDialog dialog(this, QString(), folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QString path = dialog.selectedFiles().constFirst();
    // The next dialog starts where this one ended. The process's own folder stays where it was:
    // moving it into the chosen folder would keep that folder's disk busy, so it could not be
    // unmounted, and nothing needs it there since the chosen path is absolute.
    dialogFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void TMainWindow::BrowseEncoder() {
    if (RefusedWhileEncoderRuns()) {
        return;
    }
    const QString path = PickFile(tr("Lame executable") + QStringLiteral(" (lame)"), QString());
    if (!path.isEmpty()) {
        edits_.EncoderEdit->setText(path);
    }
}

void TMainWindow::BrowseInput() {
    if (RefusedWhileEncoderRuns()) {
        return;
    }
    const QString path =
        PickFile(tr("PCM files") + QStringLiteral(" (*.wav)"), QStringLiteral("wav"));
    if (!path.isEmpty()) {
        TakeInput(path);
    }
}

void TMainWindow::TakeInput(const QString& path) {
    // A failed conversion leaves the result of the last good one; the flag is not examined.
    const std::string& longName = lfnServices_.LfnLongName(LocalPath(path));
    edits_.InputEdit->setPlainText(QFile::decodeName(QByteArray::fromStdString(longName)));
}

bool TMainWindow::RequireEncoder(MissingEncoder missing, QMessageBox::Icon icon) {
    const QString encoder = edits_.EncoderEdit->text();
    const bool notAvailable =
        missing == MissingEncoder::EmptyOrNotAvailable && encoder == tr(kNotAvailable);
    if (!encoder.isEmpty() && !notAvailable) {
        return true;
    }
    if (ShowMessageBox(this, tr("first you have to specify a path to LAME.EXE"), icon,
                       QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
        return false;
    }
    BrowseEncoder();
    // Only an empty location stops here: "n/a" is not looked at again.
    return !edits_.EncoderEdit->text().isEmpty();
}

bool TMainWindow::RequireBitrate() {
    if (!edits_.BitrateEdit->text().isEmpty() || Checked(checks_.VbrCheck)) {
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

void TMainWindow::MakeBatch() {
    if (RefusedWhileEncoderRuns() ||
        !RequireEncoder(MissingEncoder::EmptyOrNotAvailable, QMessageBox::Warning) ||
        !RequireInput()) {
        return;
    }
    const QString text = InputText();
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        edits_.InputEdit->setPlainText(text.left(slash + 1) + QStringLiteral("*.WAV"));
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
    engine_.BeginBatch(LocalPath(InputText()));
}

void TMainWindow::OpenInput(const QString& path) {
    if (RefusedWhileEncoderRuns()) {
        return;
    }
    // The file dialog offers only existing files; a file gone since it was handed over is not
    // one the user could have chosen.
    if (!QFileInfo(path).isFile()) {
        std::fputs(qPrintable(tr("ondrix: not a file: %1\n").arg(path)), stderr);
        return;
    }
    TakeInput(path);
}

void TMainWindow::AcceptDroppedFiles() {
    // The window as a whole is the drop target: no field takes a dropped text, so a file
    // dropped anywhere on the window is for the input.
    for (QWidget* control : findChildren<QWidget*>()) {
        control->setAcceptDrops(false);
    }
    setAcceptDrops(true);
}

void TMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    AnswerDrag(event);
}

void TMainWindow::dragMoveEvent(QDragMoveEvent* event) {
    AnswerDrag(event);
}

void TMainWindow::dropEvent(QDropEvent* event) {
    const DroppedInput drop = ReadDroppedInput(event->mimeData());
    if (drop.kind == DroppedInput::Kind::None) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Handled after the drop has returned, so a message box does not hold up the program the
    // file came from, which waits for the drop to end.
    QMetaObject::invokeMethod(
        this, [this, drop] { TakeDrop(drop); }, Qt::QueuedConnection);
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
    const std::string& longName = lfnServices_.LfnLongName(LocalPath(drop.path));
    if (!lfnServices_.DosFailed()) {
        const QDir folder(QFile::decodeName(QByteArray::fromStdString(longName)));
        edits_.InputEdit->setPlainText(folder.filePath(QStringLiteral("*.WAV")));
    }
}
