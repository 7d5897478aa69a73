/*
 * Defines two separate number ranges, one per calibration kind, which the name functions turn into
 * text.
 */
#pragma once

// States and error codes of the turbidity and BOD-probe calibrations, and their names.

#include <string>

namespace sensorstore {

// Converts implicitly to the int that turbidityCalStateName takes.
enum TurbidityCalState : int {
    kTurbIdle = 0,
    kTurbCalPointInProgress = 1,
    kTurbCalPointDone = 2,
    kTurbAcceptInProgress = 3,
    kTurbCalError = 4,
};

enum TurbidityCalError : int {
    kTurbErrorNone = 0,
    kTurbErrorUserCanceled = 1,
    kTurbErrorSensorTimeout = 2,
    kTurbErrorInvalidCalPoint = 3,
    kTurbErrorAcceptFailed = 4,
};

enum BodCalState : int {
    kBodIdle = 0,
    kBodArInProgress = 1,
    kBodArDone = 2,
    kBodArTimeout = 3,
    kBodCalPointInProgress = 4,
    kBodCalPointDone = 5,
    kBodAcceptInProgress = 6,
    kBodCalError = 7,
};

// Not interchangeable with TurbidityCalError: a sensor timeout is 3 here and 2 there, so a code
// needs the name function of its own kind.
enum BodCalError : int {
    kBodErrorNone = 0,
    kBodErrorUserCanceled = 1,
    kBodErrorUnknown = 2,
    kBodErrorSensorTimeout = 3,
    kBodErrorInvalidCalPoint = 4,
    kBodErrorAcceptFailed = 5,
};

std::string turbidityCalStateName(int state);
std::string turbidityCalErrorName(int error);
std::string bodCalStateName(int state);
std::string bodCalErrorName(int error);

}  // namespace sensorstore
