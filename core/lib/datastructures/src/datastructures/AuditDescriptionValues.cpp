/*
 * Picks out "-" and UUID text, wrapping an unbraced value in braces before parsing; a nil UUID
 * counts as ordinary text and returns false.
 */
#include "datastructures/AuditDescriptionValues.h"

#include <QString>
#include <QUuid>

namespace korvane::datastructures {

bool leftOutOfAuditDescription(const std::string& value) {
    if (value == "-") return true;
    const QString text = QString::fromStdString(value).trimmed();
    const QUuid id(text.startsWith(QLatin1Char('{')) ? text : QLatin1Char('{') + text + QLatin1Char('}'));
    return !id.isNull();
}

}  // namespace korvane::datastructures
