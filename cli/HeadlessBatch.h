#pragma once
// The conversion's host without a window: answers its questions from the command line's request,
// ticks it as the window does and runs the inputs' patterns one batch after another. The work is
// the Conversion's; what is told of the files is left to whoever listens.

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BatchCommand.h"
#include "BatchHost.h"
#include "Conversion.h"

class HeadlessBatch : public QObject, public BatchHost {
    Q_OBJECT

  public:
    HeadlessBatch(const BatchRequest& request, std::vector<std::string> patterns,
                  QObject* parent = nullptr);

    void Start();
    // Ctrl+C or SIGTERM: nothing more starts, each running encoder is stopped as closing its
    // "LAME" window stops it, and what it leaves keeps the produced name.
    void Interrupt();
    bool Interrupted() const { return interrupted_; }

    std::size_t RunningEncoders() const { return running_.size(); }
    // Every file the patterns matched at the start, and the bytes of those that are files.
    std::size_t FileCount() const { return fileCount_; }
    std::uintmax_t ByteCount() const { return byteCount_; }
    std::uintmax_t BytesOf(const std::string& path) const;

    CommandLine CurrentCommandLine() const override { return command_; }
    bool ReplaceOriginalChecked() const override { return replaceOriginal_; }
    int PriorityPosition() const override { return priority_; }
    void ShowEraseFailure(const std::string& name) override;
    void EncoderLaunched(RunId run, const BatchPlace& place) override;
    void FileFinished(const FinishedFile& file) override;
    void BatchEnded(const std::vector<FinishedFile>& files) override;

  signals:
    void RunsChanged();
    // Its name with the folder it was found in, as the input named it.
    void FileDone(const FinishedFile& file);
    // The source `name` (with its folder) could not be deleted; the batch goes on.
    void EraseFailed(const std::string& name);
    // Every file of every pattern, in order.
    void AllDone(const std::vector<FinishedFile>& files);

  private:
    void CountFiles();
    void Step();
    void BeginNext();
    FinishedFile WithFolder(FinishedFile file) const;

    CommandLine command_;
    bool replaceOriginal_ = false;
    int priority_ = 4;
    std::vector<std::string> patterns_;
    std::size_t nextPattern_ = 0;

    Conversion conversion_;
    QTimer tick_;
    std::set<RunId> running_;
    std::vector<FinishedFile> files_;
    std::size_t fileCount_ = 0;
    std::uintmax_t byteCount_ = 0;
    std::map<std::string, std::uintmax_t> bytes_;
    bool interrupted_ = false;
    bool done_ = false;
};
