#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "orm/ClassDef.h"
#include "orm/SqlQuery.h"
#include "orm/Statements.h"
#include "orm/Transaction.h"

// The mapper's operations on registered entity classes. Each returns a QSqlError that is
// invalid on success. db may be null for the default connection. Every value is bound.
// A write that touches several rows runs in one transaction: behind a savepoint inside the
// transaction the caller has open on the connection (however it was opened, see
// Transaction.h), which the mapper never commits; otherwise in one of its own.
// Lists loaded through a relation come in a defined order: one-to-many by the relation's
// order (the target's id unless the registration names one), many-to-many in the order the
// join rows were written.
//
//   fetch_by_id(obj, db, columns)                     error when no row has the id
//   fetch_by_id_with_relation(relations, obj, db)     relations: list, or one text split at "|"
//   fetch_by_query(query, list | obj, db, columns)    fetch_all(list, db, columns)
//   fetch_by_query_with_relation(relations, query, list, db)
//   count<T>(n, query, db)      exist(obj, db)         call_query(query, db)
//   insert, save (update or insert by id), update, delete_by_id: one object or a list
//   insert_with_relation, save_with_relation, update_with_relation(relations, obj, db):
//     many-to-one targets are saved first, to-many rows after; join rows become exactly the list
namespace korvane::orm {

// The given connection, or the default connection kept in fallback.
QSqlDatabase& resolve(QSqlDatabase* db, std::optional<QSqlDatabase>& fallback);
QSqlError noDataError(const QString& table);
QSqlError unknownNameError(const QString& what, const QString& name, const QString& table);

namespace detail {

template <class T>
QSqlError selectList(const ClassDef<T>& def, const QStringList& names, std::vector<const Column<T>*>& used,
                     QString& sql) {
    used.clear();
    used.push_back(&def.idColumn);
    if (names.isEmpty()) {
        for (const Column<T>& c : def.columns) used.push_back(&c);
        sql = def.selectAllList;
        return QSqlError();
    } else {
        for (const QString& name : names) {
            const Column<T>* c = def.findColumn(name);
            if (!c) return unknownNameError("column", name, def.tableName);
            if (std::find(used.begin(), used.end(), c) == used.end()) used.push_back(c);
        }
    }
    QStringList parts;
    for (const Column<T>* c : used) parts << def.tableName + "." + c->name;
    sql = parts.join(", ");
    return QSqlError();
}

// SELECT of the table's columns followed by tail; one new object per row.
template <class T>
QSqlError select(QSqlDatabase& db, const QStringList& names, const QString& extraColumn, const QString& tail,
                 const Bindings& bindings, std::vector<std::shared_ptr<T>>& out, std::vector<QString>* extraValues) {
    const ClassDef<T>& def = ClassDef<T>::instance();
    std::vector<const Column<T>*> used;
    QString list;
    QSqlError e = selectList(def, names, used, list);
    if (e.isValid()) return e;
    if (!extraColumn.isEmpty()) list += ", " + def.tableName + "." + extraColumn;
    const QString sql = "SELECT " + list + " FROM " + def.tableName + (tail.isEmpty() ? "" : " " + tail);
    return execute(db, sql, bindings, [&](const QSqlQuery& q) {
        auto object = std::make_shared<T>();
        for (std::size_t i = 0; i < used.size(); ++i) used[i]->write(*object, q.value(static_cast<int>(i)));
        if (extraValues) extraValues->push_back(q.value(static_cast<int>(used.size())).toString());
        out.push_back(std::move(object));
    });
}

// Adds the columns of the many-to-one relations named in tree to a limited column list.
template <class T>
QStringList withLinkColumns(const RelationTree& tree) {
    if (tree.rootColumns.isEmpty()) return {};
    QStringList names = tree.rootColumns;
    for (const auto& entry : tree.relations) {
        const Relation<T>* r = ClassDef<T>::instance().findRelation(entry.first);
        if (r && r->kind == RelationKind::ManyToOne && !names.contains(r->column)) names << r->column;
    }
    return names;
}

template <class T>
QStringList writtenNames(const ClassDef<T>& def, const QStringList& only) {
    QStringList names;
    for (const Column<T>& c : def.columns) {
        if (only.isEmpty() || only.contains(c.name)) names << c.name;
    }
    return names;
}

template <class T>
QSqlError insertRow(QSqlDatabase& db, const T& o) {
    const ClassDef<T>& def = ClassDef<T>::instance();
    Bindings b;
    b.reserve(def.columns.size() + 1);
    b.push_back({":orm_0", def.idColumn.read(o)});
    for (std::size_t i = 0; i < def.columns.size(); ++i) {
        b.push_back({QString(":orm_%1").arg(i + 1), def.columns[i].read(o)});
    }
    return execute(db, def.insertSql, b);
}

template <class T>
QSqlError updateRow(QSqlDatabase& db, const T& o, const QStringList& only, int* affected) {
    const ClassDef<T>& def = ClassDef<T>::instance();
    if (only.isEmpty()) {
        Bindings all;
        all.reserve(def.columns.size() + 1);
        all.push_back({":orm_0", def.idColumn.read(o)});
        for (std::size_t i = 0; i < def.columns.size(); ++i) {
            all.push_back({QString(":orm_%1").arg(i + 1), def.columns[i].read(o)});
        }
        return execute(db, def.updateSql, all, {}, affected);
    }
    QStringList sets;
    Bindings b{{":orm_0", def.idColumn.read(o)}};
    int n = 0;
    for (const Column<T>& c : def.columns) {
        if (!only.isEmpty() && !only.contains(c.name)) continue;
        const QString h = QString(":orm_%1").arg(++n);
        sets << c.name + " = " + h;
        b.push_back({h, c.read(o)});
    }
    if (sets.isEmpty()) sets << def.idColumn.name + " = :orm_0";
    return execute(db, "UPDATE " + def.tableName + " SET " + sets.join(", ") + " WHERE " + def.idColumn.name + " = :orm_0",
                   b, {}, affected);
}

// Update by id, insert when no row has the id.
template <class T>
QSqlError saveRow(QSqlDatabase& db, const T& o) {
    int affected = 0;
    QSqlError e = updateRow(db, o, {}, &affected);
    if (e.isValid() || affected > 0) return e;
    return insertRow(db, o);
}

enum class RowWrite { Insert, Save, Update };

template <class T>
QSqlError writeWithRelations(QSqlDatabase& db, T& o, const RelationTree& tree, RowWrite mode) {
    const ClassDef<T>& def = ClassDef<T>::instance();
    for (const auto& entry : tree.relations) {
        if (!def.findRelation(entry.first)) return unknownNameError("relation", entry.first, def.tableName);
    }
    for (const auto& entry : tree.relations) {  // linked rows first: the row's foreign keys need them
        const Relation<T>* r = def.findRelation(entry.first);
        if (r->kind != RelationKind::ManyToOne) continue;
        QSqlError e = r->save(db, o, entry.second);
        if (e.isValid()) return e;
    }
    QSqlError e = mode == RowWrite::Insert ? insertRow(db, o)
                  : mode == RowWrite::Save ? saveRow(db, o)
                                           : updateRow(db, o, {}, nullptr);
    if (e.isValid()) return e;
    for (const auto& entry : tree.relations) {
        const Relation<T>* r = def.findRelation(entry.first);
        if (r->kind == RelationKind::ManyToOne) continue;
        e = r->save(db, o, entry.second);
        if (e.isValid()) return e;
    }
    return QSqlError();
}

template <class F>
QSqlError inScope(QSqlDatabase& db, F work) {
    WriteScope scope(db);
    if (scope.openError().isValid()) return scope.openError();
    QSqlError e = work();
    if (e.isValid()) return e;  // the scope rolls back
    return scope.commit();
}

// Applies a row operation to every object in one write scope; the first error undoes them all.
template <class T, class RowOp>
QSqlError eachInScope(QSqlDatabase& db, std::vector<std::shared_ptr<T>>& objects, RowOp rowOp) {
    return inScope(db, [&] {
        for (auto& o : objects) {
            QSqlError e = rowOp(db, *o);
            if (e.isValid()) return e;
        }
        return QSqlError();
    });
}

}  // namespace detail

template <class K, class U>
void ContainerTraits<KeyedCollection<K, std::shared_ptr<U>>>::append(C& c, const std::shared_ptr<U>& e) {
    K key{};
    fromVariant(ClassDef<U>::instance().idColumn.read(*e), key);
    c.insert(key, e);
}

template <class T>
QSqlError fetchWhereIn(QSqlDatabase& db, const QString& column, const QVariantList& keys, const QStringList& columns,
                       std::vector<std::shared_ptr<T>>& out, std::vector<QString>* keyOfRow, const QString& orderBy) {
    constexpr int kChunk = 500;
    QVariantList unique;
    QSet<QString> seen;
    for (const QVariant& k : keys) {
        if (!seen.contains(k.toString())) {
            seen.insert(k.toString());
            unique << k;
        }
    }
    const ClassDef<T>& def = ClassDef<T>::instance();
    for (int start = 0; start < unique.size(); start += kChunk) {
        QStringList holders;
        Bindings b;
        for (int i = start; i < std::min<int>(start + kChunk, unique.size()); ++i) {
            const QString h = QString(":orm_k%1").arg(i - start);
            holders << h;
            b.push_back({h, unique[i]});
        }
        const QString tail = "WHERE " + def.tableName + "." + column + " IN (" + holders.join(", ") + ")" +
                             (orderBy.isEmpty() ? QString() : " ORDER BY " + orderBy);
        QSqlError e = detail::select<T>(db, columns, keyOfRow ? column : QString(), tail, b, out, keyOfRow);
        if (e.isValid()) return e;
    }
    return QSqlError();
}

template <class T>
QSqlError loadRelations(QSqlDatabase& db, std::vector<T*>& objects, const std::map<QString, RelationNode>& relations) {
    const ClassDef<T>& def = ClassDef<T>::instance();
    for (const auto& entry : relations) {
        const Relation<T>* r = def.findRelation(entry.first);
        if (!r) return unknownNameError("relation", entry.first, def.tableName);
        if (objects.empty()) return QSqlError();
        QSqlError e = r->fetch(db, objects, entry.second);
        if (e.isValid()) return e;
    }
    return QSqlError();
}

template <class T>
QSqlError saveTree(QSqlDatabase& db, T& object, const std::map<QString, RelationNode>& relations) {
    RelationTree tree;
    tree.relations = relations;
    return detail::writeWithRelations(db, object, tree, detail::RowWrite::Save);
}

// Fetch by id; an error when no row has the id. columns limits the columns read.
template <class T>
QSqlError fetch_by_id(T& object, QSqlDatabase* db = nullptr, const QStringList& columns = {}) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& c = resolve(db, fallback);
    const ClassDef<T>& def = ClassDef<T>::instance();
    std::vector<const Column<T>*> used;
    QString list;
    QSqlError e = detail::selectList(def, columns, used, list);
    if (e.isValid()) return e;
    bool found = false;
    const QString sql = columns.isEmpty() ? def.fetchByIdSql
                                          : "SELECT " + list + " FROM " + def.tableName + " WHERE " + def.tableName +
                                                "." + def.idColumn.name + " = :orm_id";
    e = execute(c, sql,
                {{":orm_id", def.idColumn.read(object)}}, [&](const QSqlQuery& q) {
                    if (found) return;
                    found = true;
                    for (std::size_t i = 0; i < used.size(); ++i) used[i]->write(object, q.value(static_cast<int>(i)));
                });
    if (e.isValid()) return e;
    return found ? QSqlError() : noDataError(def.tableName);
}

template <class T>
QSqlError fetch_by_id_with_relation(const QStringList& relations, T& object, QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& c = resolve(db, fallback);
    const RelationTree tree = parseRelations(relations);
    QSqlError e = fetch_by_id(object, &c, detail::withLinkColumns<T>(tree));
    if (e.isValid()) return e;
    std::vector<T*> objects{&object};
    e = loadRelations<T>(c, objects, tree.relations);
    if (e.isValid()) return e;
    return objects.empty() ? noDataError(ClassDef<T>::instance().tableName) : QSqlError();
}

// One text holding relations separated by "|".
template <class T>
QSqlError fetch_by_id_with_relation(const QString& relations, T& object, QSqlDatabase* db = nullptr) {
    return fetch_by_id_with_relation(relations.split('|'), object, db);
}

template <class T>
QSqlError fetch_by_query(const SqlQuery& query, std::vector<std::shared_ptr<T>>& out, QSqlDatabase* db = nullptr,
                         const QStringList& columns = {}) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& c = resolve(db, fallback);
    out.clear();
    return detail::select<T>(c, columns, QString(), query.text(ClassDef<T>::instance().tableName), query.bindings(), out,
                             nullptr);
}

// Fills object from the first row; no row leaves it unchanged.
template <class T>
QSqlError fetch_by_query(const SqlQuery& query, T& object, QSqlDatabase* db = nullptr, const QStringList& columns = {}) {
    std::vector<std::shared_ptr<T>> rows;
    QSqlError e = fetch_by_query(query, rows, db, columns);
    if (!e.isValid() && !rows.empty()) object = *rows.front();
    return e;
}

template <class T>
QSqlError fetch_all(std::vector<std::shared_ptr<T>>& out, QSqlDatabase* db = nullptr, const QStringList& columns = {}) {
    return fetch_by_query(SqlQuery(), out, db, columns);
}

template <class T>
QSqlError fetch_by_query_with_relation(const QStringList& relations, const SqlQuery& query,
                                       std::vector<std::shared_ptr<T>>& out, QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& c = resolve(db, fallback);
    const RelationTree tree = parseRelations(relations);
    std::vector<std::shared_ptr<T>> rows;
    QSqlError e = detail::select<T>(c, detail::withLinkColumns<T>(tree), QString(),
                                    query.text(ClassDef<T>::instance().tableName), query.bindings(), rows, nullptr);
    if (e.isValid()) return e;
    std::vector<T*> objects;
    for (auto& row : rows) objects.push_back(row.get());
    e = loadRelations<T>(c, objects, tree.relations);
    if (e.isValid()) return e;
    out.clear();
    for (auto& row : rows) {
        if (kept(objects, rows.size(), row.get())) out.push_back(row);
    }
    return QSqlError();
}

template <class T>
QSqlError fetch_by_query_with_relation(const QString& relations, const SqlQuery& query,
                                       std::vector<std::shared_ptr<T>>& out, QSqlDatabase* db = nullptr) {
    return fetch_by_query_with_relation(relations.split('|'), query, out, db);
}

template <class T>
QSqlError fetch_all_with_relation(const QStringList& relations, std::vector<std::shared_ptr<T>>& out,
                                  QSqlDatabase* db = nullptr) {
    return fetch_by_query_with_relation(relations, SqlQuery(), out, db);
}

template <class T>
QSqlError count(long& result, const SqlQuery& query = SqlQuery(), QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& c = resolve(db, fallback);
    const QString table = ClassDef<T>::instance().tableName;
    const QString tail = query.text(table);
    return execute(c, "SELECT COUNT(*) FROM " + table + (tail.isEmpty() ? "" : " " + tail), query.bindings(),
                   [&](const QSqlQuery& q) { result = static_cast<long>(q.value(0).toLongLong()); });
}

// Whether a row with the object's id exists; false with *error set when the query failed.
template <class T>
bool exist(const T& object, QSqlDatabase* db = nullptr, QSqlError* error = nullptr) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& c = resolve(db, fallback);
    const ClassDef<T>& def = ClassDef<T>::instance();
    bool found = false;
    QSqlError e = execute(c, "SELECT 1 FROM " + def.tableName + " WHERE " + def.idColumn.name + " = :orm_id",
                          {{":orm_id", def.idColumn.read(object)}}, [&](const QSqlQuery&) { found = true; });
    if (error) *error = e;
    return found;
}

template <class T>
QSqlError insert(T& object, QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    return detail::insertRow(resolve(db, fallback), object);
}

template <class T>
QSqlError insert(std::vector<std::shared_ptr<T>>& objects, QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    return detail::eachInScope(resolve(db, fallback), objects, [](QSqlDatabase& c, T& o) { return detail::insertRow(c, o); });
}

// Update by id, or insert when no row has the id.
template <class T>
QSqlError save(T& object, QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    return detail::saveRow(resolve(db, fallback), object);
}

template <class T>
QSqlError save(std::vector<std::shared_ptr<T>>& objects, QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    return detail::eachInScope(resolve(db, fallback), objects, [](QSqlDatabase& c, T& o) { return detail::saveRow(c, o); });
}

// Updates the row with the object's id (only the listed columns when columns is given).
template <class T>
QSqlError update(T& object, QSqlDatabase* db = nullptr, const QStringList& columns = {}) {
    std::optional<QSqlDatabase> fallback;
    return detail::updateRow(resolve(db, fallback), object, columns, nullptr);
}

template <class T>
QSqlError write_with_relation(const QStringList& relations, T& object, QSqlDatabase* db, detail::RowWrite mode) {
    std::optional<QSqlDatabase> fallback;
    QSqlDatabase& c = resolve(db, fallback);
    const RelationTree tree = parseRelations(relations);
    return detail::inScope(c, [&] { return detail::writeWithRelations(c, object, tree, mode); });
}

// The related rows of the named relations are saved (update or insert by id); to-many lists
// become exact: their join rows are replaced.
template <class T>
QSqlError insert_with_relation(const QStringList& relations, T& object, QSqlDatabase* db = nullptr) {
    return write_with_relation(relations, object, db, detail::RowWrite::Insert);
}
template <class T>
QSqlError insert_with_relation(const QString& relations, T& object, QSqlDatabase* db = nullptr) {
    return insert_with_relation(relations.split('|'), object, db);
}
template <class T>
QSqlError save_with_relation(const QStringList& relations, T& object, QSqlDatabase* db = nullptr) {
    return write_with_relation(relations, object, db, detail::RowWrite::Save);
}
template <class T>
QSqlError save_with_relation(const QString& relations, T& object, QSqlDatabase* db = nullptr) {
    return save_with_relation(relations.split('|'), object, db);
}
template <class T>
QSqlError update_with_relation(const QStringList& relations, T& object, QSqlDatabase* db = nullptr) {
    return write_with_relation(relations, object, db, detail::RowWrite::Update);
}
template <class T>
QSqlError update_with_relation(const QString& relations, T& object, QSqlDatabase* db = nullptr) {
    return update_with_relation(relations.split('|'), object, db);
}

template <class T>
QSqlError delete_by_id(T& object, QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    const ClassDef<T>& def = ClassDef<T>::instance();
    return execute(resolve(db, fallback), "DELETE FROM " + def.tableName + " WHERE " + def.idColumn.name + " = :orm_id",
                   {{":orm_id", def.idColumn.read(object)}});
}

template <class T>
QSqlError delete_by_id(std::vector<std::shared_ptr<T>>& objects, QSqlDatabase* db = nullptr) {
    std::optional<QSqlDatabase> fallback;
    return detail::eachInScope(resolve(db, fallback), objects, [](QSqlDatabase& c, T& o) { return delete_by_id(o, &c); });
}

// Runs the query's text as a whole statement with its bound values; the result rows are
// kept in the query (getSqlResultRowCount, getSqlResultAt).
QSqlError call_query(SqlQuery& query, QSqlDatabase* db = nullptr);

}  // namespace korvane::orm
