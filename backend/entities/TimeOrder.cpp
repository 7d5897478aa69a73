#include "entities/TimeOrder.h"

namespace korvane::entities {

QString orderByInstant(const QString& column, bool newestFirst, const QString& tieBreaker) {
    const QString direction = newestFirst ? "DESC" : "ASC";
    return QString("ORDER BY NULLIF(%1, '')::timestamptz %2 NULLS LAST, %3 %2").arg(column, direction, tieBreaker);
}

}  // namespace korvane::entities
