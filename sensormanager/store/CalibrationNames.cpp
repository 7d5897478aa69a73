/*
 * Turns the numeric states and error codes of the turbidity and BOD-probe calibrations into text.
 * The functions take a plain int, so a number outside the enum is possible and gets a fallback
 * text instead of failing.
 */
#include "store/CalibrationNames.h"

namespace sensorstore {

std::string turbidityCalStateName(int state) {
    switch (state) {
        case kTurbIdle: return "IDLE";
        case kTurbCalPointInProgress: return "CALPOINT_IN_PROGRESS";
        case kTurbCalPointDone: return "CALPOINT_DONE";
        case kTurbAcceptInProgress: return "ACCEPT_IN_PROGRESS";
        case kTurbCalError: return "CAL_ERROR";
        default: return "UNKNOWN";
    }
}

// No error gives an empty text, so callers can tell success from the unknown code, which gives
// "unknown error".
std::string turbidityCalErrorName(int error) {
    switch (error) {
        case kTurbErrorNone: return "";
        case kTurbErrorUserCanceled: return "user canceled";
        case kTurbErrorSensorTimeout: return "sensor timeout";
        case kTurbErrorInvalidCalPoint: return "invalid cal point";
        case kTurbErrorAcceptFailed: return "accept failed";
        default: return "unknown error";
    }
}

// Turbidity and BOD states use different numbers for the same text: 2 is "CALPOINT_DONE" there and
// "AR_DONE" here.
std::string bodCalStateName(int state) {
    switch (state) {
        case kBodIdle: return "IDLE";
        case kBodArInProgress: return "AR_IN_PROGRESS";
        case kBodArDone: return "AR_DONE";
        case kBodArTimeout: return "AR_TIMEOUT";
        case kBodCalPointInProgress: return "CALPOINT_IN_PROGRESS";
        case kBodCalPointDone: return "CALPOINT_DONE";
        case kBodAcceptInProgress: return "ACCEPT_IN_PROGRESS";
        case kBodCalError: return "CAL_ERROR";
        default: return "UNKNOWN";
    }
}

std::string bodCalErrorName(int error) {
    switch (error) {
        case kBodErrorNone: return "";
        case kBodErrorUserCanceled: return "user canceled";
        // Same text as the fallback below, so the name alone does not tell this code from an
        // undefined one.
        case kBodErrorUnknown: return "unknown error";
        case kBodErrorSensorTimeout: return "sensor timeout";
        case kBodErrorInvalidCalPoint: return "invalid cal point";
        case kBodErrorAcceptFailed: return "accept failed";
        default: return "unknown error";
    }
}

}  // namespace sensorstore
