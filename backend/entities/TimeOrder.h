#pragma once

#include <QString>

namespace korvane::entities {

// An ORDER BY clause over a stored time text ("%Y-%m-%dT%H:%M:%S%z") that sorts by the instant
// it names (orm::instantOf), not by its characters, so that different UTC offsets cannot
// reorder rows. Empty and unreadable texts sort as unknown times (last). Rows of the same
// instant follow tieBreaker (a unique column, normally the id) in the same direction, so the
// order is the same on every read.
// Both columns are qualified column names given by the program.
QString orderByInstant(const QString& column, bool newestFirst, const QString& tieBreaker);

}  // namespace korvane::entities
