#pragma once

// The user's calibration calls end after the backend answers: a test runs one and waits for
// its end.
#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include <QtTest>

namespace korvane::frontend::testing {

// Runs op (one of the controller's calls) and waits until no call is pending: true when the
// call went out and ended accepted.
template <class Op>
bool settled(CalibrationExecutionController* controller, Op op, int timeoutMs = 15000) {
    bool accepted = true;
    const QMetaObject::Connection link = QObject::connect(
        controller, &CalibrationExecutionController::callFinished, [&](const QString&, bool ok) { accepted = ok; });
    const bool sent = op();
    if (sent) (void)QTest::qWaitFor([&] { return !controller->callPending(); }, timeoutMs);
    QObject::disconnect(link);
    return sent && accepted && !controller->callPending();
}

}  // namespace korvane::frontend::testing
