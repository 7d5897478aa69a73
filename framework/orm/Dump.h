#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QString>

#include "orm/ClassDef.h"

namespace korvane::orm {

// The mapped columns of an object as one JSON object (column name to stored value), for logs.
template <class T>
QString dump(const T& object) {
    const ClassDef<T>& def = ClassDef<T>::instance();
    QJsonObject json;
    json.insert(def.idColumn.name, QJsonValue::fromVariant(def.idColumn.read(object)));
    for (const Column<T>& c : def.columns) json.insert(c.name, QJsonValue::fromVariant(c.read(object)));
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// An SQL error as one JSON object (its kind, the database's and the driver's texts), for logs.
inline QString dump(const QSqlError& error) {
    QJsonObject json{{"type", static_cast<int>(error.type())},
                     {"databaseText", error.databaseText()},
                     {"driverText", error.driverText()},
                     {"nativeErrorCode", error.nativeErrorCode()}};
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

}  // namespace korvane::orm
