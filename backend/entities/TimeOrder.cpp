#include "entities/TimeOrder.h"

namespace korvane::entities {

QString orderByInstant(const QString& column, bool newestFirst) {
    return QString("ORDER BY NULLIF(%1, '')::timestamptz %2 NULLS LAST").arg(column, newestFirst ? "DESC" : "ASC");
}

}  // namespace korvane::entities
