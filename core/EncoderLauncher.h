#pragma once
// What the engine needs from whoever starts encoder processes: a launch, whether any started
// encoder still runs, and how a finished run ended. Process handling is left to implementations.

#include <cstdint>
#include <string>
#include <vector>

// How the encoder's window is shown; the values are the show states of the priority positions.
enum class ShowState { Hide = 0, ShowMinimized = 2, ShowNoActivate = 4, Minimize = 6, Restore = 9 };

struct LaunchRequest {
    std::string program;
    std::vector<std::string> arguments;
    int niceness = 0;
    ShowState showState = ShowState::Restore;
};

using RunId = std::uint64_t;
inline constexpr RunId kNoRun = 0;

// A run is Running until the last process of its group has ended; the first process's exit
// status then decides between Succeeded and Failed. The last two: the program was never run.
enum class RunOutcome { Running, Succeeded, Failed, ProgramNotFound, NotAProgram };

class EncoderLauncher {
  public:
    virtual ~EncoderLauncher() = default;

    // Returns the run's id; a program that cannot be started still gets one, ending as one of
    // the last two outcomes, or as Failed when the system gave it no process.
    virtual RunId Launch(const LaunchRequest& request) = 0;
    // True while any encoder started through this launcher has not ended. A plain query: the
    // launcher learns of a run's end on its own.
    virtual bool EncoderRunning() const = 0;
    // Failed for kNoRun and for unknown ids.
    virtual RunOutcome Outcome(RunId run) const = 0;
};
