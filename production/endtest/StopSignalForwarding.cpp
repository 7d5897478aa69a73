/*
 * Carries a stop signal from the handler to a worker thread through a pipe, since the handler may
 * do little more than write a byte. The worker then stops the child's tree and ends the tool. The
 * pipe ends are file-wide, so one active object at a time can use them.
 */
#include "StopSignalForwarding.h"

#include <fcntl.h>
#include <unistd.h>

#include "ProcessTree.h"

namespace korvane::tools::prod {

namespace {
int pipeRead = -1;
int pipeWrite = -1;

void OnStopSignal(int signal) {
    const char byte = signal == SIGINT ? 'i' : 't';
    [[maybe_unused]] const ssize_t n = write(pipeWrite, &byte, 1);
}
}  // namespace

StopSignalForwarding::StopSignalForwarding(int childPid) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    pipeRead = ends[0];
    pipeWrite = ends[1];
    active = true;
    worker = std::thread([this, childPid] { work(childPid); });
    // The handlers go in last, when the pipe and its reader exist.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previousTerm);
    sigaction(SIGINT, &action, &previousInt);
}

StopSignalForwarding::~StopSignalForwarding() {
    if (!active) return;
    // The old actions return before the pipe closes.
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGINT, &previousInt, nullptr);
    const char quit = 'q';
    [[maybe_unused]] const ssize_t n = write(pipeWrite, &quit, 1);
    worker.join();
    close(pipeRead);
    close(pipeWrite);
    pipeRead = pipeWrite = -1;
}

void StopSignalForwarding::work(int childPid) {
    char byte = 0;
    if (read(pipeRead, &byte, 1) != 1 || byte == 'q') return;
    stopping_.store(true, std::memory_order_release);
    TerminateProcessTree(childPid, kProcessTreeGraceMs);
    // With the default action back, raise ends the tool by the signal it received.
    const int signal = byte == 'i' ? SIGINT : SIGTERM;
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace korvane::tools::prod
