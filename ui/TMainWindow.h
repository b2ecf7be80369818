#pragma once
// The program's window: its 43 controls, the 100 ms tick, the four button commands, and the
// encoder location kept in the profile. Running a batch is left to the engine it owns; the frame
// and its look to TColorWindow.

#include <QDBusConnection>
#include <QMessageBox>
#include <QTimer>

#include "BatchEngine.h"
#include "BatchHost.h"
#include "ButtonKeyFilter.h"
#include "CellScale.h"
#include "CommandLine.h"
#include "DesktopNotifier.h"
#include "DroppedInput.h"
#include "EncoderWindows.h"
#include "JobsSetting.h"
#include "LfnServices.h"
#include "Marquee.h"
#include "ProcessLauncher.h"
#include "ProfileFile.h"
#include "TColorWindow.h"
#include "WholeMp3Verifier.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class TMainWindow : public TColorWindow, public BatchHost {
    Q_OBJECT

  public:
    static constexpr int kTickMs = 100;
    // The client area at the reference font; a larger desktop font scales it with every control.
    static constexpr QSize kClientSize{741, 448};

    TMainWindow(const QString& title, const QString& profilePath, QDBusConnection bus);

    void BuildCommandLine();
    void TimerTick();

    void BrowseEncoder();
    void BrowseInput();
    void MakeBatch();
    void StartConversion();

    // A second start asks for this: the window keeps its state and is neither raised nor
    // activated.
    void ShowWithoutActivating();
    // A file handed over from outside the window (a later start of the program) is taken as if
    // chosen with the input's "...".
    void OpenInput(const QString& path);

    const BatchEngine& Engine() const { return engine_; }
    const Marquee& InputMarquee() const { return marquee_; }

    CommandLine CurrentCommandLine() const override { return commandLine_; }
    bool ReplaceOriginalChecked() const override;
    int PriorityPosition() const override;
    void ShowEraseFailure(const std::string& name) override;
    void EncoderLaunched(RunId run, const BatchPlace& place) override;
    // Sums the batch up on standard error and in a desktop notification.
    void BatchEnded(const std::vector<FinishedFile>& files) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The end of the session ends the program without saving the encoder location.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    TMainWindow(const QString& title, const QString& profilePath, QDBusConnection bus,
                CellScale scale);

    struct Edits {
        QPlainTextEdit* InputEdit = nullptr;
        QLineEdit* QualityEdit = nullptr;
        QLineEdit* BitrateEdit = nullptr;
        QLineEdit* ResampleEdit = nullptr;
        QLineEdit* EncoderEdit = nullptr;
    };
    struct Radios {
        QRadioButton* MonoRadio = nullptr;
        QRadioButton* StereoRadio = nullptr;
        QRadioButton* JointRadio = nullptr;
        QRadioButton* MidSideRadio = nullptr;
    };
    struct Checks {
        QCheckBox* PsychoCheck = nullptr;
        QCheckBox* Band21Check = nullptr;
        QCheckBox* BlockTypesCheck = nullptr;
        QCheckBox* HighQualityCheck = nullptr;
        QCheckBox* VbrCheck = nullptr;
        QCheckBox* ResampleCheck = nullptr;
        QCheckBox* SwapBytesCheck = nullptr;
        QCheckBox* CrcCheck = nullptr;
        QCheckBox* CopyrightCheck = nullptr;
        QCheckBox* CopyCheck = nullptr;
        QCheckBox* ReplaceCheck = nullptr;
        QCheckBox* ScreenSaverCheck = nullptr;
    };
    struct Buttons {
        QPushButton* BrowseInputButton = nullptr;
        QPushButton* MakeBatchButton = nullptr;
        QPushButton* StartButton = nullptr;
        QPushButton* BrowseEncoderButton = nullptr;
    };
    struct Displays {
        QLabel* ErrorStatic = nullptr;
        QLabel* PriorityReadout = nullptr;
        QScrollBar* PriorityBar = nullptr;
    };

    void CreateInputGroup();
    void CreateGeneralGroup();
    void CreateQualitySettings();
    void CreateOutputOptions();
    void CreateFormatTables();
    void NameControls();
    void NameFieldsForScreenReaders();
    void KeepButtonKeys();
    void ShowCutTextsAsToolTips();

    // A control with its text at its place in the client area.
    template <class Control>
    Control* AddControl(const QString& text, QRect place);
    // Every control goes to its place in the table through here, scaled to the desktop's font.
    void Place(QWidget* control, QRect place) const;
    QPushButton* AddButton(const QString& text, QRect place, void (TMainWindow::*command)());
    QLabel* AddStatic(const QString& text, QRect place);
    QPlainTextEdit* AddInputEdit(QRect place);
    QScrollBar* AddScrollBar(QRect place);

    void SetupWindow();
    void SetInitialStates();
    void Done();

    // The checks of the commands; each shows its own box when it stops the command.
    bool RefusedWhileEncoderRuns();
    // "make batch" takes "n/a" for a missing encoder location, "start" only an empty one.
    enum class MissingEncoder { EmptyOrNotAvailable, Empty };
    bool RequireEncoder(MissingEncoder missing, QMessageBox::Icon icon);
    bool RequireBitrate();
    bool RequireInput();
    QString PickFile(const QString& filter, const QString& defaultSuffix);
    QString InputText() const;
    void TakeInput(const QString& path);
    void ScrollInputTo(int characters);

    void AcceptDroppedFiles();
    void TakeDrop(const DroppedInput& drop);

    CellScale scale_;
    ButtonKeyFilter buttonKeys_;
    ProcessLauncher launcher_;
    LfnServices lfnServices_;
    WholeMp3Verifier verifier_;
    BatchEngine engine_;
    EncoderWindows encoderWindows_;
    ProfileFile profile_;
    JobsSetting jobs_;
    DesktopNotifier notifier_;
    Marquee marquee_;
    QTimer* tickTimer_ = nullptr;
    CommandLine commandLine_;
    // Where the next file dialog opens; empty until one was used, so the first opens in the
    // process's folder.
    QString dialogFolder_;

    Edits edits_;
    Radios radios_;
    Checks checks_;
    Buttons buttons_;
    Displays displays_;

    bool shutDown_ = false;
    bool sessionEnding_ = false;
};
