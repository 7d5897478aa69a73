#include "frontend/calibration/execution/AirPressureController.h"

#include "frontend/calibration/execution/PressureUnitKeys.h"
#include "logging/Logger.h"

namespace korvane::frontend {

AirPressureController::AirPressureController(QObject* parent)
    : BaseController(QStringLiteral("AirPressureController"), parent, nullptr) {}

AirPressureController::~AirPressureController() = default;

double AirPressureController::pressureValue() const { return convertFromMbar(pressureInMbar); }

QString AirPressureController::pressureUnit() const { return pressureUnitText(unitKey); }

void AirPressureController::setPressureUnit(const QString& key) {
    if (key == unitKey) return;
    unitKey = key;
    emit pressureChanged();
}

bool AirPressureController::fetchBackendData(bool) {
    korvane::logging::logTrace() << "AirPressureController: fetchBackendData() called.";
    proto::korvane::ds::measurement::vex::AirPressureResponse reply;
    if (!client.GetCurrentAirPressure(&reply) || !reply.status().successfull()) return false;
    pressureInMbar = reply.air_pressure().pressure_in_mbar();
    emit pressureChanged();
    return true;
}

void AirPressureController::startPolling() {
    korvane::logging::logTrace() << "AirPressureController: startPolling() called.";
    fetchBackendData(false);
    startFetchBackendDataTimer(kPollingIntervalMs, false, false, true);
}

void AirPressureController::stopPolling() {
    korvane::logging::logTrace() << "AirPressureController: stopPolling() called.";
    stopFetchBackendDataTimer();
}

double AirPressureController::convertFromMbar(double value) const {
    return korvane::frontend::convertFromMbar(unitKey, value);
}

}  // namespace korvane::frontend
