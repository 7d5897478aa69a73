#pragma once

// The calibrations' way to the wired sensor states and the sensor model, and their
// installation at start-up.

#include "calibration/RalvixCalibration.h"
#include "calibration/TurbidityCalibration.h"

TurbiditySensorAccess makeTurbiditySensorAccess();
RalvixSensorAccess makeRalvixSensorAccess();
AmperometricProbeLookup makeAmperometricProbeLookup();

// Installs the port-layer view of the sensor store and the calibrations on real sensors.
void installSensorStoreAndCalibrations();
// Puts the simulated calibrations back, ending the workers of the real ones.
void uninstallCalibrations();
