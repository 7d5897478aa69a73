/*
 * Converts each time to UTC before formatting, so 14:30:00 at +02:00 is stored as 12:30:00Z.
 */
#include "StoredTime.h"

namespace korvane::frontend {

// An invalid time gives an empty text.
QString storedTimeText(const QDateTime& at) { return at.toUTC().toString(Qt::ISODate); }

QString storedTimeTextWithMs(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs); }

QString storedTimeNow() { return storedTimeText(QDateTime::currentDateTimeUtc()); }

}  // namespace korvane::frontend
