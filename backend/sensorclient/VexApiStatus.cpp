/*
 * Folds HTTP outcomes into the client's own result codes, so that callers need not compare HTTP
 * numbers.
 */
#include "sensorclient/VexApiStatus.h"

#include "helpers/InterfaceStatus.h"

namespace korvane::core::lib::measurement::vex {

VexApiStatus vexApiStatusOfHttp(int httpStatus, bool bodyRead) {
    // Success is settled before the switch: 200 with bodyRead false gives kFailed, and 204 with
    // the default gives kSuccess.
    if (korvane::vex::isHttpSuccess(httpStatus)) return bodyRead ? VexApiStatus::kSuccess : VexApiStatus::kFailed;
    switch (httpStatus) {
        case 0:
            return VexApiStatus::kCommunicationError;
        case 404:
            return VexApiStatus::kSensorNotFound;
        case 418:
            return VexApiStatus::kInvalidSensorType;
        case 400:
            return VexApiStatus::kInvalidData;
        case 409:
            return VexApiStatus::kChangedSinceRead;
        default:
            return VexApiStatus::kFailed;
    }
}

}  // namespace korvane::core::lib::measurement::vex
