/*
 * Keeps the last air pressure read from the backend in millibar and converts it whenever it is
 * asked for, so a new unit needs no new read. Polling runs the call on a worker and takes the
 * answer through pollWatcher in the controller's own thread, while fetchBackendData makes the same
 * call and waits for it. A failed read leaves the last value standing.
 */
#include "frontend/calibration/execution/AirPressureController.h"

#include "frontend/calibration/execution/PressureUnitKeys.h"
#include "logging/Logger.h"

#include <QtConcurrent>

namespace korvane::frontend {

AirPressureController::AirPressureController(QObject* parent)
    : BaseController(QStringLiteral("AirPressureController"), parent, nullptr) {
    connect(&pollWatcher, &QFutureWatcher<std::optional<double>>::finished, this,
            [this] { takePressure(pollWatcher.result(), pollFromTimer); });
}

// The worker's lambda uses the client member through this, so the controller must not go before
// the call has returned.
AirPressureController::~AirPressureController() { pollWatcher.waitForFinished(); }

double AirPressureController::pressureValue() const { return convertFromMbar(pressureInMbar); }

QString AirPressureController::pressureUnit() const { return pressureUnitText(unitKey); }

void AirPressureController::setPressureUnit(const QString& key) {
    if (key == unitKey) return;
    unitKey = key;
    emit pressureChanged();
}

namespace {

// Empty when the call fails and also when the backend answers with a refusal; both count as no
// reading.
std::optional<double> currentPressure(MeasurementServiceClient& client) {
    proto::korvane::ds::measurement::vex::AirPressureResponse reply;
    if (!client.GetCurrentAirPressure(&reply) || !reply.status().successfull()) return std::nullopt;
    return reply.air_pressure().pressure_in_mbar();
}

}  // namespace

bool AirPressureController::fetchBackendData(bool) {
    korvane::logging::logTrace() << "AirPressureController: fetchBackendData() called.";
    const std::optional<double> mbar = currentPressure(client);
    if (!mbar) return false;
    pressureInMbar = *mbar;
    emit pressureChanged();
    return true;
}

void AirPressureController::startPolling() {
    korvane::logging::logTrace() << "AirPressureController: startPolling() called.";
    // Reads at once, so that the page need not wait out the first interval of 5 s.
    poll(false);
    startFetchBackendDataTimer(kPollingIntervalMs, false, false, true);
}

void AirPressureController::onFetchTimer() { poll(true); }

void AirPressureController::poll(bool fromTimer) {
    // One call at a time: if one is held for 12 s, the ticks at 5 s and 10 s are passed over. It
    // returns before pollFromTimer is set, so the flag still belongs to the call under way.
    if (pollWatcher.isRunning()) return;
    pollFromTimer = fromTimer;
    pollWatcher.setFuture(QtConcurrent::run([this] { return currentPressure(client); }));
}

void AirPressureController::takePressure(const std::optional<double>& mbar, bool fromTimer) {
    if (!mbar) {
        // Only the timer's fetches report their failure; the one at the start goes unremarked.
        if (fromTimer) korvane::logging::logWarning() << objectName().toUtf8().constData() << " : timer fetch data failed";
        return;
    }
    pressureInMbar = *mbar;
    emit pressureChanged();
}

void AirPressureController::stopPolling() {
    korvane::logging::logTrace() << "AirPressureController: stopPolling() called.";
    // Stops the ticks alone; a call already out still delivers its pressure through takePressure.
    stopFetchBackendDataTimer();
}

double AirPressureController::convertFromMbar(double value) const {
    return korvane::frontend::convertFromMbar(unitKey, value);
}

}  // namespace korvane::frontend
