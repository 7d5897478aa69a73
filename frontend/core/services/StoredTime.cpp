#include "StoredTime.h"

namespace korvane::frontend {

QString storedTimeText(const QDateTime& at) { return at.toUTC().toString(Qt::ISODate); }

QString storedTimeTextWithMs(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs); }

QString storedTimeNow() { return storedTimeText(QDateTime::currentDateTimeUtc()); }

QDateTime storedTimeInstant(const QString& text) {
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Without a zone Qt reads the process's local time, which cannot hold the hour a
    // daylight-saving change skips; the same fields read as UTC always can.
    if (!parsed.isValid() || parsed.timeSpec() == Qt::LocalTime) {
        const QDateTime utc = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODateWithMs);
        if (utc.isValid()) return utc;
        if (parsed.isValid()) parsed.setTimeSpec(Qt::UTC);
    }
    return parsed.toUTC();
}

QString storedTimeAsUtcText(const QString& text) {
    const QDateTime instant = storedTimeInstant(text);
    return instant.isValid() ? storedTimeText(instant) : text;
}

}  // namespace korvane::frontend
