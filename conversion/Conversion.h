#pragma once
// One conversion, for whichever front end shows it: owns the encoder processes, the file
// services, the read-back, the batch engine and the report of each ended batch. What each file
// is encoded with, how its run is shown and the one box a batch may need are the front end's,
// through the BatchHost it hands in; when to tick is the front end's too.

#include <QDBusConnection>
#include <QObject>
#include <cstddef>
#include <optional>
#include <string>

#include "BatchEngine.h"
#include "BatchHost.h"
#include "BatchReporter.h"
#include "LfnServices.h"
#include "ProcessLauncher.h"
#include "ReadBackJudge.h"

class Conversion : public QObject, private BatchHost {
    Q_OBJECT

  public:
    // The report goes to standard error and, over `bus`, to the desktop's notifications.
    Conversion(BatchHost& frontEnd, QDBusConnection bus);
    // For a front end that reports each ended batch itself, from what its host is told.
    explicit Conversion(BatchHost& frontEnd);

    // How many encoders the next batch may run at once; a batch under way keeps its number.
    void SetJobs(std::size_t jobs) { engine_.SetJobs(jobs); }
    std::size_t Jobs() const { return engine_.Jobs(); }

    // Converts every match of `inputText`, a file or a pattern of local names.
    void Start(const std::string& inputText);
    // One step of the batch; the program ticks every 100 ms.
    void Tick() { engine_.BatchStep(); }
    // The front end is going: the files in flight are left as their encoders leave them.
    void Stop() { engine_.StopBatch(); }
    // The user stopped the batch: nothing more is launched, renamed or deleted, and the batch
    // ends once its runs have, each file in flight as stopped. Stopping the runs, through
    // Launcher(), is the front end's, as it knows which it shows.
    void Interrupt() { engine_.Interrupt(); }

    bool EncoderRunning() const { return launcher_.EncoderRunning(); }
    const BatchEngine& Engine() const { return engine_; }
    // For the front end's view of each run: its output, and stopping it.
    ProcessLauncher& Launcher() { return launcher_; }
    // The same services the batch uses, so that a name the front end takes in is read as the
    // batch reads it.
    LfnServices& Files() { return files_; }

  private:
    CommandLine CurrentCommandLine() const override;
    bool ReplaceOriginalChecked() const override;
    int PriorityPosition() const override;
    void ShowEraseFailure(const std::string& name) override;
    void EncoderLaunched(RunId run, const BatchPlace& place) override;
    void FileFinished(const FinishedFile& file) override;
    void BatchEnded(const std::vector<FinishedFile>& files) override;

    BatchHost& frontEnd_;
    ProcessLauncher launcher_;
    LfnServices files_;
    ReadBackJudge judge_;
    BatchEngine engine_;
    std::optional<BatchReporter> reporter_;
};
