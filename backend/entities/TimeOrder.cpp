/*
 * Builds the sort clause as text.
 */
#include "entities/TimeOrder.h"

#include "orm/StoredInstant.h"

namespace korvane::entities {

QString orderByInstant(const QString& column, bool newestFirst, const QString& tieBreaker) {
    const QString direction = newestFirst ? "DESC" : "ASC";
    // NULLS LAST is written out because the default place of nulls can depend on the direction.
    return QString("ORDER BY %1 %2 NULLS LAST, %3 %2").arg(orm::instantOf(column), direction, tieBreaker);
}

}  // namespace korvane::entities
