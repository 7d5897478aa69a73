/*
 * Turns termination signals into an ordinary Qt event: the constructor blocks them and opens a
 * descriptor, the notifier reports it readable, and readRequest ends the event loop.
 */
#include "TerminationRequests.h"

#include "StopSignals.h"

#include "logging/Logger.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace korvane::utils {

using logging::logInformation;
using logging::logWarning;

TerminationRequests::TerminationRequests() {
    // Blocked first, because a signal that is not blocked takes its normal disposition instead of
    // waiting in the descriptor.
    const sigset_t requests = blockStopSignals();
    fd = signalfd(-1, &requests, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) {
        logWarning() << "TerminationRequests: signalfd failed; SIGTERM will not end the program";
        return;
    }
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationRequests::readRequest);
}

TerminationRequests::~TerminationRequests() {
    // The notifier goes before the descriptor is closed, so that it does not watch a closed one.
    delete notifier;
    if (fd >= 0) {
        ::close(fd);
    }
}

void TerminationRequests::readRequest() {
    signalfd_siginfo info{};
    // Reads until nothing is pending; SFD_NONBLOCK makes the last read fail instead of stalling
    // the event loop.
    while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        logInformation() << "Termination request (signal " << static_cast<int>(info.ssi_signo) << ")";
        QCoreApplication::exit(0);
    }
}

}  // namespace korvane::utils
