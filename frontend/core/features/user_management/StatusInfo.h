#pragma once

#include "frontend/core/services/RefusalReason.h"
#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <QVariantMap>

// The result map of a user-management command: "status" is the reply's verdict, "extendedStatus"
// the user-management status code it carries (0 when none), and a failure's "reason" says why in
// the interface's language. A failure with neither a code nor an error text is a call that did not
// reach the backend: its reply stayed empty.
namespace StatusInfo {

inline int extendedStatus(const proto::korvane::ds::status::RequestStatus& status) {
    proto::korvane::ds::usermanagement::ExtendedStatus extended;
    if (status.has_extended_status() && status.extended_status().UnpackTo(&extended)) return extended.status();
    return 0;
}

inline void insert(QVariantMap& result, const proto::korvane::ds::status::RequestStatus& status) {
    result.insert("status", status.successfull());
    result.insert("extendedStatus", extendedStatus(status));
    if (status.successfull()) return;
    const bool answered = extendedStatus(status) != 0 || !status.error().text().empty();
    result.insert("reason", korvane::frontend::refusalReason(status, answered));
}

inline QVariantMap failed(int code) {
    proto::korvane::ds::status::RequestStatus status;
    proto::korvane::ds::usermanagement::ExtendedStatus extended;
    extended.set_status(static_cast<proto::korvane::ds::usermanagement::StatusCode>(code));
    status.mutable_extended_status()->PackFrom(extended);
    QVariantMap result;
    insert(result, status);
    return result;
}

}  // namespace StatusInfo
