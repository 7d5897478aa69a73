#pragma once

#include "korvane_datastructures_audittrail.pb.h"

namespace korvane::report {

using AuditTrailReportTexts = proto::korvane::ds::audittrail::AuditTrailReportTexts;

// The texts an audit-trail PDF prints, as the touch interface gave them in its language; the
// English ones wherever a field is empty.
AuditTrailReportTexts completedAuditTrailTexts(const AuditTrailReportTexts& given);

}  // namespace korvane::report
