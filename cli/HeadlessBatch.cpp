/*
 * Runs the patterns one after another through a single Conversion: a timer ticks the engine, and
 * Step begins the next pattern whenever the engine is idle. What the conversion tells its host
 * comes back here and goes out as signals, with the folder put before each file name. The totals
 * are counted in the constructor, so listeners have them before Start. AllDone goes out once,
 * after the last pattern or when an interrupted batch has ended.
 */
#include "HeadlessBatch.h"

#include <sys/stat.h>

namespace {

// The window's tick.
constexpr std::chrono::milliseconds kTick{100};

}  // namespace

HeadlessBatch::HeadlessBatch(const BatchRequest& request, std::vector<std::string> patterns,
                             QObject* parent)
    : QObject(parent),
      command_(BuildCommandLine(request.encoder)),
      replaceOriginal_(request.replaceOriginal),
      priority_(request.priority),
      patterns_(std::move(patterns)),
      conversion_(*this) {
    conversion_.SetJobs(static_cast<std::size_t>(request.jobs));
    connect(&conversion_.Launcher(), &ProcessLauncher::RunEnded, this, [this](RunId run) {
        running_.erase(run);
        emit RunsChanged();
    });
    tick_.setTimerType(Qt::CoarseTimer);
    connect(&tick_, &QTimer::timeout, this, [this] {
        conversion_.Tick();
        Step();
    });
    CountFiles();
}

void HeadlessBatch::CountFiles() {
    LfnServices services;
    for (const std::string& pattern : patterns_) {
        TLfnFindData found;
        services.LfnFindFirst(pattern, BatchEngine::kSearchAttributes, found);
        const std::size_t slash = pattern.rfind('/');
        // Named as WithFolder names the finished files.
        std::string folder = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
        if (folder == "./") {
            folder.clear();
        }
        for (const std::string& name : found.matches) {
            struct stat info {};
            const std::string path = folder + name;
            const bool file = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
            // A match that is no regular file counts as a file of 0 bytes. A path matched by two
            // patterns has one entry here but is added to both totals twice, as each pattern is a
            // batch of its own.
            bytes_[path] = file ? static_cast<std::uintmax_t>(info.st_size) : 0;
            byteCount_ += bytes_[path];
        }
        fileCount_ += found.matches.size();
    }
}

std::uintmax_t HeadlessBatch::BytesOf(const std::string& path) const {
    const auto found = bytes_.find(path);
    return found == bytes_.end() ? 0 : found->second;
}

void HeadlessBatch::Start() {
    tick_.start(kTick);
    Step();
}

void HeadlessBatch::Interrupt() {
    if (interrupted_) {
        return;
    }
    interrupted_ = true;
    // The engine is told before the runs are stopped, so that a run whose end it takes up from now
    // on counts as stopped, not as a failed encoder.
    conversion_.Interrupt();
    for (const RunId run : running_) {
        conversion_.Launcher().Stop(run);
    }
    Step();
}

void HeadlessBatch::BeginNext() {
    if (interrupted_ || nextPattern_ == patterns_.size()) {
        done_ = true;
        tick_.stop();
        emit AllDone(files_);
        return;
    }
    conversion_.Start(patterns_[nextPattern_++]);
}

// A batch that matched nothing ends without a word, so the next one begins whenever the
// engine is no longer converting.
void HeadlessBatch::Step() {
    while (!done_ && !conversion_.Engine().State().Converting) {
        BeginNext();
    }
}

void HeadlessBatch::ShowEraseFailure(const std::string& name) {
    emit EraseFailed(WithFolder({name}).name);
}

void HeadlessBatch::EncoderLaunched(RunId run, const BatchPlace& /*place*/) {
    running_.insert(run);
    emit RunsChanged();
}

void HeadlessBatch::FileFinished(const FinishedFile& file) {
    emit FileDone(WithFolder(file));
}

void HeadlessBatch::BatchEnded(const std::vector<FinishedFile>& files) {
    // In the batch's order, which FileFinished does not keep when several run at once.
    for (const FinishedFile& file : files) {
        files_.push_back(WithFolder(file));
    }
    // Told from within the engine's step; the next batch begins once that step is over.
    QTimer::singleShot(0, this, &HeadlessBatch::Step);
}

// Reads the folder of the engine's current batch, so it must be called before the next pattern
// starts. With the folder "music/", "a.wav" becomes "music/a.wav".
FinishedFile HeadlessBatch::WithFolder(FinishedFile file) const {
    const std::string& folder = conversion_.Engine().State().InputDir;
    if (folder != "./") {
        file.name = folder + file.name;
    }
    return file;
}
