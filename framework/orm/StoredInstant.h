#pragma once

#include <QSqlDatabase>
#include <QString>

#include <string>

namespace korvane::orm {

// SQL reading a stored time text as the instant it names, by the grammar and rule of
// utils::storedTimeInstant (no offset: UTC), whatever the session's time zone; NULL for an empty
// text or one it cannot read. `text` is a column or placeholder given by the program.
QString instantOf(const QString& text);

// Makes the database's function behind instantOf, which indexes may use (it is immutable). When
// the database holds another definition of it (an earlier release's, or a restored dump's), the
// indexes over it are rebuilt in the same transaction, so none keeps an instant the old one
// read. False, with the database's text in `error`, when a statement fails. Any thread, on a
// connection the caller owns.
bool ensureInstantFunction(QSqlDatabase& db, QString* error = nullptr);

// A filter bound as given: empty (no bound) or a text the database reads as an instant. Throws
// SqlErrorException for any other text, which no row could be compared with.
QString instantBound(const std::string& text);

}  // namespace korvane::orm
