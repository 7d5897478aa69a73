/*
 * Joins the values of an audit entry's details into one line of text.
 */
#include "export/AuditDescription.h"

#include "constants/ReportLabels.h"
#include "datastructures/AuditDescriptionValues.h"

#include <QStringList>

namespace korvane::report {

QString auditDescriptionText(const proto::korvane::ds::audittrail::AuditTrailDetailsList& details) {
    QStringList values;
    const auto& list = details.detailskeyvaluelist();
    // Values a, empty and b give "b, a".
    for (auto entry = list.rbegin(); entry != list.rend(); ++entry) {
        const QString value = QString::fromStdString(entry->value());
        // Skipped values never enter the list, so they leave no doubled separator.
        if (!value.isEmpty() && !datastructures::leftOutOfAuditDescription(entry->value())) values << value;
    }
    return values.isEmpty() ? constants::AUDIT_DESCRIPTION_EMPTY : values.join(constants::AUDIT_DESCRIPTION_SEPARATOR);
}

}  // namespace korvane::report
