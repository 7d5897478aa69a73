#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include "orm/Dao.h"

// The loading accessors of entity relations: fetch a copy of the object holding only its id
// with the relation text (plus further relations) and hand it to apply on success.
namespace korvane::orm {

// Appends further relations: unchanged when they begin with "->" or ">>", else after "->".
QString appendRelations(const QString& base, const QString& further);

template <class T, class Apply>
void loadRelation(const T& self, const QString& relationText, const QString& further, QSqlDatabase* db,
                  QSqlError* daoError, Apply apply) {
    if (daoError) *daoError = QSqlError();
    const ClassDef<T>& def = ClassDef<T>::instance();
    T temporary;
    def.idColumn.write(temporary, def.idColumn.read(self));
    const QSqlError e =
        fetch_by_id_with_relation(appendRelations(relationText, further).split('|'), temporary, db);
    if (!e.isValid()) apply(temporary);
    if (daoError) *daoError = e;
}

}  // namespace korvane::orm
