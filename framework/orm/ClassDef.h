/*
 * Describes how an entity class maps to a table as a set of closures, so that generic code can
 * read, write, fetch and save its objects through QVariant. registerClass fills a ClassDef through
 * its registration methods, and the SQL texts are then built from the result. Each relation gets a
 * fetch closure, which loads the related rows for a whole list of objects and descends the
 * RelationNode tree, and a save closure, which writes the rows related to one object. Rows and
 * objects are matched by the text form of their ids. Errors travel back as QSqlError values, and
 * the first one ends the operation.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "orm/Containers.h"
#include "orm/RelationPath.h"
#include "orm/Value.h"

// The mapping of one entity class onto its table: table name, caller-assigned id column,
// data columns in declared order and relations. Each entity class provides one
// specialisation of registerClass, run once on first use:
//
//   template <> void korvane::orm::registerClass(ClassDef<ApiAccess>& d) {
//       d.table("t_ApiAccess");
//       d.id("ApiAccess_id", &ApiAccess::getApiAccess_id, &ApiAccess::setApiAccess_id);
//       d.column("name", &ApiAccess::getname, &ApiAccess::setname);
//       d.oneToMany("relationship_with_version", &ApiAccess::getrelationship_with_version,
//                   &ApiAccess::setrelationship_with_version, "ApiAccess_id");
//   }
namespace korvane::orm {

template <class T>
class ClassDef;
// A specialisation must be declared before the first use of ClassDef<T>::instance() in a source
// file, as the language requires.
template <class T>
void registerClass(ClassDef<T>& def);

enum class RelationKind { OneToMany, ManyToOne, ManyToMany };

// The closures hide the member's C++ type, so columns of different types fit in one vector. For a
// many-to-one link, read gives the id of the linked object.
template <class T>
struct Column {
    QString name;
    std::function<QVariant(const T&)> read;         // value written to the column
    std::function<void(T&, const QVariant&)> write;  // member filled from the column
};

// The relation methods fill this struct by position, so reordering its members breaks them. They
// leave fetch and save empty at first and assign them afterwards.
template <class T>
struct Relation {
    QString name;
    RelationKind kind;
    QString column;  // many-to-one: own column; one-to-many: the target's key column; many-to-many: join table
    QString joinOwnColumn;
    QString joinOtherColumn;
    // Fills the relation of every object; with an inner node, objects without a related
    // row are removed from the list.
    std::function<QSqlError(QSqlDatabase&, std::vector<T*>&, const RelationNode&)> fetch;
    // Writes the related rows of one object (many-to-one: before the object's own row).
    std::function<QSqlError(QSqlDatabase&, T&, const RelationNode&)> save;
};

// Implemented in Dao.h; the relation closures call them for the related class.
template <class T>
QSqlError fetchWhereIn(QSqlDatabase& db, const QString& column, const QVariantList& keys, const QStringList& columns,
                       std::vector<std::shared_ptr<T>>& out, std::vector<QString>* keyOfRow, const QString& orderBy);
// May shrink objects when an inner node drops some; the fetch closures use kept() afterwards to
// see which rows are left.
template <class T>
QSqlError loadRelations(QSqlDatabase& db, std::vector<T*>& objects, const std::map<QString, RelationNode>& relations);
template <class T>
QSqlError saveTree(QSqlDatabase& db, T& object, const std::map<QString, RelationNode>& relations);
// Values are listed in placeholder order: the first belongs to :orm_0, the second to :orm_1.
QSqlError executeWrite(QSqlDatabase& db, const QString& sql, const QVariantList& values);
// Each link holds the own id first and the other id second, both as text.
QSqlError selectLinks(QSqlDatabase& db, const QString& joinTable, const QString& ownColumn, const QString& otherColumn,
                      const QVariantList& keys, std::vector<std::pair<QString, QString>>& links);

// Whether row survived the nested relations (they only ever remove rows).
template <class U>
bool kept(const std::vector<U*>& survivors, std::size_t fetched, const U* row) {
    // Equal sizes settle the question without a search, which holds just as long as nested loading
    // adds or replaces no pointers. With 3 rows fetched and 2 survivors, each row is looked up in
    // the list.
    return survivors.size() == fetched || std::find(survivors.begin(), survivors.end(), row) != survivors.end();
}

template <class T>
class ClassDef {
public:
    static const ClassDef& instance() {
        // Initialised once, even when threads race for it. The relation closures ask for the
        // related class's definition when they run, not while registering, so two classes can
        // refer to each other without re-entering this initialisation.
        static const ClassDef def = [] {
            ClassDef d;
            registerClass<T>(d);
            // Must follow registerClass, because the statements list the columns registered by
            // then.
            d.prepareStatements();
            return d;
        }();
        return def;
    }

    void table(const QString& name) { tableName = name; }

    template <class V>
    void id(const QString& name, V (T::*get)() const, void (T::*set)(const V&)) {
        // Leaves before keyFromColumn is replaced too, so the id column and the key conversion
        // keep the same type V.
        if (!idColumn.name.isEmpty()) return;  // the first id registration stays
        idColumn = makeColumn(name, get, set);
        // Takes a raw key through V and back, so its text has the form keyOf gives for an object.
        // Without this, equal ids could differ as map keys when the database returns them in
        // another form.
        keyFromColumn = [](const QVariant& v) {
            V value{};
            fromVariant(v, value);
            return toVariant(value).toString();
        };
    }

    template <class V>
    void column(const QString& name, V (T::*get)() const, void (T::*set)(const V&)) {
        // The order of registration fixes the placeholders: the first column gets :orm_1, the
        // second :orm_2, many-to-one links included.
        columns.push_back(makeColumn(name, get, set));
    }

    // A link to one row of U, held at the place of its column, which stores U's id.
    template <class U>
    void manyToOne(const QString& name, std::shared_ptr<U> (T::*get)() const, void (T::*set)(const std::shared_ptr<U>&)) {
        // The link is registered as a column here and as a relation below, under the same name.
        // The key is thus read and stored even when the relation is not fetched.
        columns.push_back({name,
                           [get](const T& o) {
                               const std::shared_ptr<U> target = (o.*get)();
                               return target ? ClassDef<U>::instance().idColumn.read(*target) : nullValue();
                           },
                           [set](T& o, const QVariant& v) {
                               if (v.isNull()) {
                                   (o.*set)(nullptr);
                                   return;
                               }
                               // The key from the row becomes a new U with just its id filled in;
                               // fetch later uses that id to find the full row.
                               auto target = std::make_shared<U>();
                               ClassDef<U>::instance().idColumn.write(*target, v);
                               (o.*set)(target);
                           }});
        Relation<T> r{name, RelationKind::ManyToOne, name, {}, {}, {}, {}};
        r.fetch = [get, set, name](QSqlDatabase& db, std::vector<T*>& objects, const RelationNode& node) {
            const ClassDef<U>& target = ClassDef<U>::instance();
            QVariantList keys;
            for (T* o : objects) {
                // Objects without a link add no key, and objects that share a link add the same
                // key repeatedly.
                if (auto link = (o->*get)()) keys << target.idColumn.read(*link);
            }
            std::vector<std::shared_ptr<U>> rows;
            QSqlError e = fetchWhereIn<U>(db, target.idColumn.name, keys, node.columns, rows, nullptr, QString());
            if (e.isValid()) return e;
            std::vector<U*> raw;
            // These pointers are borrowed; rows keeps the objects alive.
            for (auto& row : rows) raw.push_back(row.get());
            // Nested relations are loaded before the map is built, since an inner one can drop
            // rows that must then count as not found.
            e = loadRelations<U>(db, raw, node.children);
            if (e.isValid()) return e;
            std::map<QString, std::shared_ptr<U>> byKey;
            for (auto& row : rows) {
                if (kept(raw, rows.size(), row.get())) byKey[target.keyOf(*row)] = row;
            }
            // From here on this local hides the function kept(), so calls to the function have to
            // stay above it.
            std::vector<T*> kept;
            for (T* o : objects) {
                auto link = (o->*get)();
                auto found = link ? byKey.find(target.keyOf(*link)) : byKey.end();
                if (found != byKey.end()) (o->*set)(found->second);
                // Say A links to 5, B links to 9 and just row 5 is found: A gets the full row,
                // while B keeps the object with only its id and leaves the list if the node is
                // inner. Objects with equal links share one U.
                if (found != byKey.end() || !node.inner) kept.push_back(o);
            }
            objects.swap(kept);
            return QSqlError();
        };
        r.save = [get](QSqlDatabase& db, T& o, const RelationNode& node) {
            const std::shared_ptr<U> link = (o.*get)();
            // No link means nothing to save; a default QSqlError is not valid, which stands for
            // success here.
            return link ? saveTree<U>(db, *link, node.children) : QSqlError();
        };
        relations.push_back(std::move(r));
    }

    // All rows of the target class whose column foreignKey holds this object's id, ordered by
    // orderBy (an ORDER BY list over the target's table) or else by the target's id.
    template <class C>
    void oneToMany(const QString& name, C (T::*get)() const, void (T::*set)(const C&), const QString& foreignKey,
                   const QString& orderBy = QString()) {
        using U = typename ContainerTraits<C>::Element;
        Relation<T> r{name, RelationKind::OneToMany, foreignKey, {}, {}, {}, {}};
        r.fetch = [get, set, foreignKey, orderBy](QSqlDatabase& db, std::vector<T*>& objects, const RelationNode& node) {
            const ClassDef<T>& self = ClassDef<T>::instance();
            const ClassDef<U>& target = ClassDef<U>::instance();
            QVariantList keys;
            for (T* o : objects) keys << self.idColumn.read(*o);
            std::vector<std::shared_ptr<U>> rows;
            // Runs parallel to rows: owners[i] is the foreign key of rows[i]. It is fetched
            // separately because U need not map that column to a member.
            std::vector<QString> owners;
            QSqlError e = fetchWhereIn<U>(db, foreignKey, keys, node.columns, rows, &owners,
                                          orderBy.isEmpty() ? target.tableName + "." + target.idColumn.name : orderBy);
            if (e.isValid()) return e;
            std::vector<U*> raw;
            for (auto& row : rows) raw.push_back(row.get());
            e = loadRelations<U>(db, raw, node.children);
            if (e.isValid()) return e;
            std::map<QString, C> lists;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (!kept(raw, rows.size(), rows[i].get())) continue;
                // Rows are appended in the order fetched, so the ORDER BY carries over into each
                // list. Owners 1, 1, 2 give two rows under "1" and one under "2".
                ContainerTraits<C>::append(lists[self.keyFromColumn(owners[i])], rows[i]);
            }
            std::vector<T*> kept;
            for (T* o : objects) {
                // Indexing creates an empty container for an object without rows, so its member is
                // set to an empty list and does not keep its former content.
                C list = lists[self.keyOf(*o)];
                const bool any = ContainerTraits<C>::size(list) > 0;
                (o->*set)(list);
                if (any || !node.inner) kept.push_back(o);
            }
            objects.swap(kept);
            return QSqlError();
        };
        r.save = [get, foreignKey](QSqlDatabase& db, T& o, const RelationNode& node) {
            const ClassDef<U>& target = ClassDef<U>::instance();
            const QVariant owner = ClassDef<T>::instance().idColumn.read(o);
            QSqlError e;
            // The callback cannot break off the loop, so after an error the remaining calls return
            // at once. Null children are skipped.
            ContainerTraits<C>::forEach((o.*get)(), [&](const std::shared_ptr<U>& child) {
                if (e.isValid() || !child) return;
                // The child's row has to exist before its foreign key is set: an UPDATE that
                // matches no row is not an SQL error, so the reverse order would fail unnoticed.
                e = saveTree<U>(db, *child, node.children);
                if (e.isValid()) return;
                e = executeWrite(db,
                                 "UPDATE " + target.tableName + " SET " + foreignKey + " = :orm_0 WHERE " +
                                     target.idColumn.name + " = :orm_1",
                                 {owner, target.idColumn.read(*child)});
            });
            return e;
        };
        relations.push_back(std::move(r));
    }

    // Rows of the target class linked through joinTable (ownColumn: this id, otherColumn: the target's).
    template <class C>
    void manyToMany(const QString& name, C (T::*get)() const, void (T::*set)(const C&), const QString& joinTable,
                    const QString& ownColumn, const QString& otherColumn) {
        using U = typename ContainerTraits<C>::Element;
        Relation<T> r{name, RelationKind::ManyToMany, joinTable, ownColumn, otherColumn, {}, {}};
        r.fetch = [get, set, joinTable, ownColumn, otherColumn](QSqlDatabase& db, std::vector<T*>& objects,
                                                                const RelationNode& node) {
            const ClassDef<T>& self = ClassDef<T>::instance();
            const ClassDef<U>& target = ClassDef<U>::instance();
            QVariantList keys;
            for (T* o : objects) keys << self.idColumn.read(*o);
            std::vector<std::pair<QString, QString>> links;
            // The links are read first because the target rows alone do not tell which objects
            // they belong to.
            QSqlError e = selectLinks(db, joinTable, ownColumn, otherColumn, keys, links);
            if (e.isValid()) return e;
            QVariantList targetKeys;
            for (const auto& link : links) targetKeys << link.second;
            std::vector<std::shared_ptr<U>> rows;
            e = fetchWhereIn<U>(db, target.idColumn.name, targetKeys, node.columns, rows, nullptr, QString());
            if (e.isValid()) return e;
            std::vector<U*> raw;
            for (auto& row : rows) raw.push_back(row.get());
            e = loadRelations<U>(db, raw, node.children);
            if (e.isValid()) return e;
            std::map<QString, std::shared_ptr<U>> byKey;
            for (auto& row : rows) {
                if (kept(raw, rows.size(), row.get())) byKey[target.keyOf(*row)] = row;
            }
            std::map<QString, C> lists;
            for (const auto& link : links) {
                // Both halves of a link are raw text, so each is normalised by its own class: the
                // second by the target, the first by T.
                auto found = byKey.find(target.keyFromColumn(link.second));
                // Links (1,7), (2,7) and (1,8) with row 8 not found give "1" the list [7] and "2"
                // the list [7], both sharing one object. List order follows the links.
                if (found != byKey.end()) ContainerTraits<C>::append(lists[self.keyFromColumn(link.first)], found->second);
            }
            std::vector<T*> kept;
            for (T* o : objects) {
                C list = lists[self.keyOf(*o)];
                const bool any = ContainerTraits<C>::size(list) > 0;
                (o->*set)(list);
                if (any || !node.inner) kept.push_back(o);
            }
            objects.swap(kept);
            return QSqlError();
        };
        r.save = [get, joinTable, ownColumn, otherColumn](QSqlDatabase& db, T& o, const RelationNode& node) {
            const ClassDef<U>& target = ClassDef<U>::instance();
            const QVariant owner = ClassDef<T>::instance().idColumn.read(o);
            // The links are replaced as a whole: all old ones go, then one is inserted per listed
            // object. An empty list therefore leaves none, while the target rows themselves stay.
            QSqlError e = executeWrite(db, "DELETE FROM " + joinTable + " WHERE " + ownColumn + " = :orm_0", {owner});
            ContainerTraits<C>::forEach((o.*get)(), [&](const std::shared_ptr<U>& other) {
                if (e.isValid() || !other) return;
                // The target is saved before the link to it, so that a foreign key constraint on
                // the join table finds its row.
                e = saveTree<U>(db, *other, node.children);
                if (e.isValid()) return;
                e = executeWrite(db,
                                 "INSERT INTO " + joinTable + " (" + ownColumn + ", " + otherColumn +
                                     ") VALUES (:orm_0, :orm_1)",
                                 {owner, target.idColumn.read(*other)});
            });
            return e;
        };
        relations.push_back(std::move(r));
    }

    // The id is checked separately because it is not part of columns. Names match
    // case-sensitively, the pointer refers into this definition, and null means an unknown name.
    const Column<T>* findColumn(const QString& name) const {
        if (name == idColumn.name) return &idColumn;
        for (const Column<T>& c : columns) {
            if (c.name == name) return &c;
        }
        return nullptr;
    }
    const Relation<T>* findRelation(const QString& name) const {
        for (const Relation<T>& r : relations) {
            if (r.name == name) return &r;
        }
        return nullptr;
    }
    // The id of an object in its stored text form, used to match rows to objects.
    QString keyOf(const T& object) const { return idColumn.read(object).toString(); }

    QString tableName;
    // Statements over every column, built once: "SELECT <all> FROM t WHERE id = :orm_id",
    // "INSERT ... VALUES (:orm_0, ...)" and "UPDATE t SET c = :orm_1, ... WHERE id = :orm_0".
    QString selectAllList;
    QString fetchByIdSql;
    QString insertSql;
    QString updateSql;
    Column<T> idColumn;
    std::vector<Column<T>> columns;
    std::vector<Relation<T>> relations;
    // Empty until id() has run, and calling an empty std::function throws, so a class that owns a
    // to-many relation must register an id.
    std::function<QString(const QVariant&)> keyFromColumn;

private:
    void prepareStatements() {
        // Selected names carry the table name, which keeps them unambiguous in a join; INSERT
        // lists and SET take bare column names.
        QStringList selected{tableName + "." + idColumn.name};
        QStringList names{idColumn.name};
        QStringList holders{":orm_0"};
        QStringList sets;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Table t with id "id" and columns a, b gives VALUES (:orm_0, :orm_1, :orm_2) and SET
            // a = :orm_1, b = :orm_2 WHERE id = :orm_0. One list of values, id first, thus fits
            // both statements.
            const QString h = QString(":orm_%1").arg(i + 1);
            selected << tableName + "." + columns[i].name;
            names << columns[i].name;
            holders << h;
            sets << columns[i].name + " = " + h;
        }
        // SET may not be empty in SQL, so a class with just an id assigns the id to itself, which
        // changes nothing.
        if (sets.isEmpty()) sets << idColumn.name + " = :orm_0";
        selectAllList = selected.join(", ");
        fetchByIdSql = "SELECT " + selectAllList + " FROM " + tableName + " WHERE " + tableName + "." + idColumn.name +
                       " = :orm_id";
        insertSql = "INSERT INTO " + tableName + " (" + names.join(", ") + ") VALUES (" + holders.join(", ") + ")";
        updateSql = "UPDATE " + tableName + " SET " + sets.join(", ") + " WHERE " + idColumn.name + " = :orm_0";
    }

    template <class V>
    static Column<T> makeColumn(const QString& name, V (T::*get)() const, void (T::*set)(const V&)) {
        // The member pointers are captured by value, so the closures do not depend on the ClassDef
        // they were built in and survive its move.
        return {name, [get](const T& o) { return toVariant((o.*get)()); },
                [set](T& o, const QVariant& v) {
                    // Value-initialised (0 for an int), so the setter gets a defined value even if
                    // the conversion writes nothing.
                    V value{};
                    fromVariant(v, value);
                    (o.*set)(value);
                }};
    }
};

}  // namespace korvane::orm

// The operations the relation closures call are defined with the operations of the mapper.
#include "orm/Dao.h"
