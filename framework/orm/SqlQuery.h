#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "orm/Statements.h"

// A query of the mapper: a text that follows the mapper's SELECT of a table (WHERE, JOIN,
// ORDER BY, ...) or, for callQuery, a whole statement; every value in it is bound by name.
// The builder writes conditions on columns of the queried table with values it binds itself:
//   SqlQuery q; q.where("Role_id").containsString(text).orderAsc("created_at_ts");
// Column names are SQL identifiers given by the program, never outside input.
namespace korvane::orm {

class SqlQuery {
public:
    SqlQuery() = default;
    explicit SqlQuery(const QString& text) : freeText(text) {}

    SqlQuery& bind(const QString& placeholder, const QVariant& value);

    SqlQuery& where(const QString& column);
    SqlQuery& and_(const QString& column);
    SqlQuery& or_(const QString& column);
    SqlQuery& isEqualTo(const QVariant& value);
    SqlQuery& isNotEqualTo(const QVariant& value);
    SqlQuery& isGreaterThan(const QVariant& value);
    SqlQuery& isGreaterThanOrEqualTo(const QVariant& value);
    SqlQuery& isLessThan(const QVariant& value);
    SqlQuery& isLessThanOrEqualTo(const QVariant& value);
    SqlQuery& like(const QString& pattern);
    SqlQuery& containsString(const QString& text);
    SqlQuery& startsWith(const QString& text);
    SqlQuery& endsWith(const QString& text);
    SqlQuery& isNull();
    SqlQuery& isNotNull();
    SqlQuery& in(const QVariantList& values);
    SqlQuery& orderAsc(const QStringList& columns);
    SqlQuery& orderDesc(const QStringList& columns);
    SqlQuery& limit(int count, int offset = 0);

    bool isEmpty() const { return freeText.isEmpty() && parts.empty(); }
    // The text for a query on table (the builder's columns qualified with it).
    QString text(const QString& table) const;
    const Bindings& bindings() const { return bound; }

    // Result rows of callQuery.
    int getSqlResultRowCount() const { return static_cast<int>(resultRows.size()); }
    int getSqlResultColumnCount() const { return resultColumns.size(); }
    QVariant getSqlResultAt(int row, int column) const;
    QVariant getSqlResultAt(int row, const QString& column) const;
    QStringList getSqlResultAllColumns() const { return resultColumns; }
    void setResult(QStringList columns, std::vector<QVariantList> rows);

private:
    struct Part {
        QString prefix;  // " WHERE ", " AND ", ...; or a whole clause when column is empty
        QString column;
        QString condition;  // with %1 for the qualified column
    };
    SqlQuery& condition(const QString& op, const QVariant& value);
    QString placeholder(const QVariant& value);

    QString freeText;
    std::vector<Part> parts;
    Bindings bound;
    QStringList resultColumns;
    std::vector<QVariantList> resultRows;
};

}  // namespace korvane::orm
