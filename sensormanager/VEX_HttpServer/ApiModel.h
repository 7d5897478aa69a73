#pragma once

// The model objects the HTTP endpoints talk to that have no process-wide holder of their own:
// the sensor manager and the BOD-probe sessions. Until the service installs its objects, stand-ins
// answer with no sensors and refused sessions. Tests install their own.

#include "calibration/RalvixCalibration.h"
#include "sensors/ISensorManager.h"

#include <memory>

std::shared_ptr<ISensorManager> ApiSensorManager();
std::shared_ptr<IRalvixCalibration> ApiRalvixCalibration();

void SetApiSensorManager(std::shared_ptr<ISensorManager> manager);
void SetApiRalvixCalibration(std::shared_ptr<IRalvixCalibration> calibration);
