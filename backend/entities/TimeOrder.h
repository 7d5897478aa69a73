#pragma once

#include <QString>

namespace korvane::entities {

// An ORDER BY clause over a stored time text ("%Y-%m-%dT%H:%M:%S%z") that sorts by the instant
// it names, not by its characters, so that different UTC offsets cannot reorder rows. Empty
// texts sort as unknown times (last). column is a qualified column name given by the program.
QString orderByInstant(const QString& column, bool newestFirst);

}  // namespace korvane::entities
