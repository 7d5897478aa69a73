#pragma once

#include <QDateTime>
#include <QString>

#include "utils/DateTimeUtils.h"

namespace korvane::frontend {

// The time texts the interface stores name their instant in UTC, "yyyy-MM-ddTHH:mm:ssZ", whatever
// the zone of the process; a reading's time keeps its milliseconds before the "Z".
QString storedTimeText(const QDateTime& at);
QString storedTimeTextWithMs(const QDateTime& at);
QString storedTimeNow();

// The instant of a stored time text, in UTC: its offset or "Z" applies; a text without one was
// written on the instrument's clock, which runs in UTC. Invalid when the text does not read.
using korvane::utils::storedTimeInstant;

}  // namespace korvane::frontend
