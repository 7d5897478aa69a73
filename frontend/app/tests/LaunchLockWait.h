#pragma once

// Waits for another test's instance of a service to end: until no process holds the service's
// launch lock, looking every 50 ms, and at least one look long, so that a lock let go just before
// its holder ends does not make the caller start the service again and again.
#include "serviceinit/NamedMutex.h"

#include <QElapsedTimer>
#include <QString>
#include <QTest>

namespace korvane::frontend::test {

// False when the lock is still held at the deadline.
inline bool awaitLaunchLockFree(const QString& service, qint64 timeoutMs) {
    const std::string lock = service.toStdString() + "-launch";
    QElapsedTimer clock;
    clock.start();
    do {
        if (clock.elapsed() >= timeoutMs) return false;
        QTest::qWait(50);
    } while (korvane::serviceinit::isNamedLockHeld(lock));
    return true;
}

}  // namespace korvane::frontend::test
