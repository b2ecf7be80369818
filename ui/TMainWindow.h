#pragma once
// The program's window: what the 100 ms tick does, the four button commands, and the settings
// kept in the profile; it is the conversion's host. Its controls are MainForm's, their states
// FormStates', the input's text InputField's, drops DropTarget's, the file dialog FileChooser's
// and the menu's "encode on all cores" AllCoresChoice's; when each tick comes is WindowTick's;
// running a batch and reporting it are left to the Conversion it owns, the frame and its look to
// TColorWindow.

#include <QDBusConnection>
#include <QMessageBox>

#include "BatchHost.h"
#include "CellScale.h"
#include "CommandLine.h"
#include "Conversion.h"
#include "DropTarget.h"
#include "EncoderWindows.h"
#include "FileChooser.h"
#include "FormStates.h"
#include "InputField.h"
#include "LauncherEntry.h"
#include "MainForm.h"
#include "Marquee.h"
#include "Settings.h"
#include "TColorWindow.h"
#include "WindowTick.h"

class QLineEdit;
class QPlainTextEdit;

class TMainWindow : public TColorWindow, public BatchHost {
    Q_OBJECT

  public:
    static constexpr int kTickMs = 100;
    // The client area at the reference font; a larger desktop font scales it with every control.
    static constexpr QSize kClientSize{741, 448};

    TMainWindow(const QString& title, const QString& profilePath, QDBusConnection bus);

    void TimerTick();

    void BrowseEncoder();
    void BrowseInput();
    void MakeBatch();
    void StartConversion();
    void BuildCommandLine();

    // A second start asks for this: the window keeps its state and is neither raised nor
    // activated.
    void ShowWithoutActivating();
    // A file handed over from outside the window (a later start of the program) is taken as if
    // chosen with the input's "...".
    void OpenInput(const QString& path);
    // The desktop session ends: closing now leaves the profile as it was, since nothing reacts to
    // the session's end.
    void EndWithSession() { sessionEnding_ = true; }

    const BatchEngine& Engine() const { return conversion_.Engine(); }
    const MarqueeState& InputMarquee() const { return marquee_.State(); }

    CommandLine CurrentCommandLine() const override { return commandLine_; }
    bool ReplaceOriginalChecked() const override;
    int PriorityPosition() const override;
    void ShowEraseFailure(const std::string& name) override;
    void EncoderLaunched(RunId run, const BatchPlace& place) override;
    void FileFinished(const FinishedFile& file) override;
    void BatchEnded(const std::vector<FinishedFile>& files) override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab go through every control that is enabled, in the form's order.
    bool focusNextPrevChild(bool next) override;

  private:
    TMainWindow(const QString& title, const QString& profilePath, QDBusConnection bus,
                CellScale scale);

    void BindButton(const char* name, void (TMainWindow::*command)());
    void SetupWindow();
    void ConnectBatchWindow();
    void Done();
    // After a tick: whether the ticks until the next event only move the input's marquee.
    bool NothingButTheMarqueeMoves();

    QPlainTextEdit* InputEdit() const;
    QLineEdit* Field(const char* name) const;
    bool Checked(const char* name) const { return ::Checked(form_, name); }

    // The checks of the commands; each shows its own box when it stops the command.
    bool RefusedWhileEncoderRuns();
    // "make batch" takes "n/a" for a missing encoder location, "start" only an empty one.
    enum class MissingEncoder { EmptyOrNotAvailable, Empty };
    bool RequireEncoder(MissingEncoder missing, QMessageBox::Icon icon);
    bool RequireBitrate();
    bool RequireInput();
    void TakeDrop(const DroppedInput& drop);

    MainForm form_;
    Conversion conversion_;
    EncoderWindows encoderWindows_;
    LauncherEntry taskbar_;
    Settings settings_;
    FileChooser chooser_;
    InputField input_;
    Marquee marquee_;
    // Declared after what its ticks use, so that its thread has ended before they go.
    WindowTick ticks_;
    CommandLine commandLine_;

    bool refusalShown_ = false;
    bool shutDown_ = false;
    bool sessionEnding_ = false;
};
