#pragma once

#include <QDateTime>
#include <QString>

namespace korvane::frontend {

// The time texts the interface stores name their instant in UTC, "yyyy-MM-ddTHH:mm:ssZ", whatever
// the zone of the process; a reading's time keeps its milliseconds before the "Z".
QString storedTimeText(const QDateTime& at);
QString storedTimeTextWithMs(const QDateTime& at);
QString storedTimeNow();

// The instant of a stored time text, in UTC: its offset or "Z" applies; a text without one was
// written on the instrument's clock, which runs in UTC. Invalid when the text does not parse.
QDateTime storedTimeInstant(const QString& text);
// That instant as "yyyy-MM-ddTHH:mm:ssZ" for the shared formatters; the text itself when it does
// not parse.
QString storedTimeAsUtcText(const QString& text);

}  // namespace korvane::frontend
