#pragma once

namespace korvane::core::lib::measurement::vex {

// Result of every operation of the sensor-manager client and of the sensor wrappers.
enum class VexApiStatus : int {
    kSuccess = 0,
    kFailed = 1,
    kSensorNotFound = 2,
    kInvalidSensorType = 3,
    kInvalidData = 4,
    kNotFound = 5,
    kDataTypeError = 6,
    kDataFormatError = 7,
    kTimeout = 8,
    kCommunicationError = 9,
    // The write was decided on settings the sensor no longer holds (409): nothing was written.
    kChangedSinceRead = 10,
};

// An HTTP outcome (0: no answer) as a status: 2xx success, 404, 418, 409 and 400 singled out,
// everything else failed. A 2xx answer counts as success only with bodyRead.
VexApiStatus vexApiStatusOfHttp(int httpStatus, bool bodyRead = true);

}  // namespace korvane::core::lib::measurement::vex
