#pragma once

// The model objects the HTTP endpoints talk to: the sensor manager (the process-wide one unless
// another is installed) and the BOD-probe sessions (refused until the service installs its own).
// Tests install their own.

#include "calibration/RalvixCalibration.h"
#include "sensors/SensorManager.h"

#include <memory>

std::shared_ptr<ISensorManager> ApiSensorManager();
std::shared_ptr<IRalvixCalibration> ApiRalvixCalibration();

void SetApiSensorManager(std::shared_ptr<ISensorManager> manager);
void SetApiRalvixCalibration(std::shared_ptr<IRalvixCalibration> calibration);
