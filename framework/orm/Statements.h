#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// Runs the mapper's statements: prepared once per connection and statement text, then
// executed with every value bound by name.
namespace korvane::orm {

struct Binding {
    QString placeholder;  // ":name"
    QVariant value;
};
using Bindings = std::vector<Binding>;

// Executes sql with the bindings; onRow is called for every result row. The error is
// invalid on success.
QSqlError execute(QSqlDatabase& db, const QString& sql, const Bindings& bindings,
                  const std::function<void(const QSqlQuery&)>& onRow = {}, int* rowsAffected = nullptr);

// Drops the prepared statements of a connection; call before the connection is removed.
void releaseStatements(const QSqlDatabase& db);

}  // namespace korvane::orm
