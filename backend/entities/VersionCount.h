#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <string>

#include "orm/Dao.h"

namespace korvane::entities {

// The version text of a new version of an item whose versions are numbered by count: the
// number of version rows whose itemColumn holds itemId, plus one. When the count fails its
// error is returned and next is left unchanged, so that no version is written without a
// number.
template <class Version>
QSqlError nextVersionByCount(const QString& itemColumn, const QVariant& itemId, std::string& next,
                             QSqlDatabase* db) {
    long existing = 0;
    orm::SqlQuery query;
    query.where(itemColumn).isEqualTo(itemId);
    const QSqlError e = orm::count<Version>(existing, query, db);
    if (e.isValid()) return e;
    next = std::to_string(existing + 1);
    return QSqlError();
}

}  // namespace korvane::entities
