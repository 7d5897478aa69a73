#include "orm/SqlQuery.h"

namespace korvane::orm {

SqlQuery& SqlQuery::bind(const QString& name, const QVariant& value) {
    bound.push_back({name.startsWith(':') ? name : ":" + name, value});
    return *this;
}

QString SqlQuery::placeholder(const QVariant& value) {
    const QString name = QString(":orm_q%1").arg(bound.size());
    bound.push_back({name, value});
    return name;
}

SqlQuery& SqlQuery::where(const QString& column) {
    parts.push_back({" WHERE ", column, QString()});
    return *this;
}
SqlQuery& SqlQuery::and_(const QString& column) {
    parts.push_back({" AND ", column, QString()});
    return *this;
}
SqlQuery& SqlQuery::or_(const QString& column) {
    parts.push_back({" OR ", column, QString()});
    return *this;
}

SqlQuery& SqlQuery::condition(const QString& op, const QVariant& value) {
    if (!parts.empty()) parts.back().condition = "%1 " + op + " " + placeholder(value);
    return *this;
}
SqlQuery& SqlQuery::isEqualTo(const QVariant& v) { return condition("=", v); }
SqlQuery& SqlQuery::isNotEqualTo(const QVariant& v) { return condition("<>", v); }
SqlQuery& SqlQuery::isGreaterThan(const QVariant& v) { return condition(">", v); }
SqlQuery& SqlQuery::isGreaterThanOrEqualTo(const QVariant& v) { return condition(">=", v); }
SqlQuery& SqlQuery::isLessThan(const QVariant& v) { return condition("<", v); }
SqlQuery& SqlQuery::isLessThanOrEqualTo(const QVariant& v) { return condition("<=", v); }
SqlQuery& SqlQuery::like(const QString& pattern) { return condition("LIKE", pattern); }
SqlQuery& SqlQuery::containsString(const QString& t) { return condition("LIKE", "%" + t + "%"); }
SqlQuery& SqlQuery::startsWith(const QString& t) { return condition("LIKE", t + "%"); }
SqlQuery& SqlQuery::endsWith(const QString& t) { return condition("LIKE", "%" + t); }

SqlQuery& SqlQuery::isNull() {
    if (!parts.empty()) parts.back().condition = "%1 IS NULL";
    return *this;
}
SqlQuery& SqlQuery::isNotNull() {
    if (!parts.empty()) parts.back().condition = "%1 IS NOT NULL";
    return *this;
}

SqlQuery& SqlQuery::in(const QVariantList& values) {
    if (parts.empty()) return *this;
    if (values.isEmpty()) {
        parts.back().condition = "FALSE";
        return *this;
    }
    QStringList names;
    for (const QVariant& v : values) names << placeholder(v);
    parts.back().condition = "%1 IN (" + names.join(", ") + ")";
    return *this;
}

SqlQuery& SqlQuery::orderAsc(const QStringList& columns) {
    for (const QString& c : columns) parts.push_back({QString(), c, "%1 ASC"});
    return *this;
}
SqlQuery& SqlQuery::orderDesc(const QStringList& columns) {
    for (const QString& c : columns) parts.push_back({QString(), c, "%1 DESC"});
    return *this;
}

SqlQuery& SqlQuery::limit(int count, int offset) {
    parts.push_back({QString(" LIMIT %1 OFFSET %2").arg(count).arg(offset), QString(), QString()});
    return *this;
}

QString SqlQuery::text(const QString& table) const {
    QString out = freeText;
    bool ordering = false;
    for (const Part& p : parts) {
        const QString qualified =
            p.column.contains('.') || table.isEmpty() ? p.column : table + "." + p.column;
        if (p.prefix.isEmpty() && !p.column.isEmpty()) {  // an ORDER BY entry
            out += (ordering ? ", " : " ORDER BY ") + p.condition.arg(qualified);
            ordering = true;
            continue;
        }
        if (p.column.isEmpty()) {
            out += p.prefix;
            continue;
        }
        out += p.prefix + (p.condition.contains("%1") ? p.condition.arg(qualified) : p.condition);
    }
    return out.trimmed();
}

QVariant SqlQuery::getSqlResultAt(int row, int column) const {
    if (row < 0 || row >= getSqlResultRowCount()) return QVariant();
    const QVariantList& values = resultRows[static_cast<std::size_t>(row)];
    return column >= 0 && column < values.size() ? values[column] : QVariant();
}

QVariant SqlQuery::getSqlResultAt(int row, const QString& column) const {
    return getSqlResultAt(row, resultColumns.indexOf(column));
}

void SqlQuery::setResult(QStringList columns, std::vector<QVariantList> rows) {
    resultColumns = std::move(columns);
    resultRows = std::move(rows);
}

}  // namespace korvane::orm
