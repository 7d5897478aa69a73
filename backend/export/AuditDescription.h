#pragma once

#include "korvane_datastructures_audittrail.pb.h"

#include <QString>

namespace korvane::report {

// The values of an audit-trail entry's details from the last to the first, ", " between every
// two, "-", identifiers and empty values left out; "-" when nothing is left.
QString auditDescriptionText(const proto::korvane::ds::audittrail::AuditTrailDetailsList& details);

}  // namespace korvane::report
