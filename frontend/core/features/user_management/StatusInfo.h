#pragma once

#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QVariantMap>

// The result map of a user-management command: "status" is the reply's verdict, "extendedStatus"
// the user-management status code it carries (0 when none).
namespace StatusInfo {

inline int extendedStatus(const proto::korvane::ds::status::RequestStatus& status) {
    proto::korvane::ds::usermanagement::ExtendedStatus extended;
    if (status.has_extended_status() && status.extended_status().UnpackTo(&extended)) return extended.status();
    return 0;
}

inline void insert(QVariantMap& result, const proto::korvane::ds::status::RequestStatus& status) {
    result.insert("status", status.successfull());
    result.insert("extendedStatus", extendedStatus(status));
}

inline QVariantMap failed(int code) { return {{"status", false}, {"extendedStatus", code}}; }

}  // namespace StatusInfo
