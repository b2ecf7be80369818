/*
 * Carries a stop from the signal handler to the event loop through a pipe: Handle writes the
 * number, the notifier wakes Read, and Read emits Arrived. The handler finds the pipe through
 * writeFd, so that is set before the handlers are installed and cleared only after the defaults
 * are back.
 */
#include "StopSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

// The writing end, for the handler; one set of signals per process.
int writeFd = -1;

void Handle(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a stop; this one may be lost.
    [[maybe_unused]] const ssize_t written = write(writeFd, &number, 1);
    // The code the signal interrupted may be about to read errno, which write can change.
    errno = saved;
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    if (pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    writeFd = fds_[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::Read);
    SetHandler(Handle);
}

StopSignals::~StopSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    SetHandler(SIG_DFL);
    writeFd = -1;
    delete notifier_;
    close(fds_[0]);
    close(fds_[1]);
}

void StopSignals::Read() {
    unsigned char number = 0;
    // The pipe does not block, so the loop ends once it is drained.
    while (read(fds_[0], &number, 1) == 1) {
        if (received_ == 0) {
            received_ = number;
        }
        emit Arrived(number);
    }
}
