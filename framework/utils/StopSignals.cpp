/*
 * Extends the calling thread's signal mask; threads started before the call keep their own masks.
 */
#include "StopSignals.h"

#include <pthread.h>

namespace korvane::utils {

sigset_t blockStopSignals() {
    sigset_t requests;
    sigemptyset(&requests);
    sigaddset(&requests, SIGTERM);
    sigaddset(&requests, SIGINT);
    pthread_sigmask(SIG_BLOCK, &requests, nullptr);
    return requests;
}

}  // namespace korvane::utils
