/*
 * Turns the instrument's date and time settings into a time zone, and that zone's current time
 * into the plain calendar value daily exports are planned from. The overload taking a target reads
 * the settings, then leaves the choice of zone to the other.
 */
#include "datatransfer/InstrumentClock.h"

#include "clients/ApplicationSettingsServiceClient.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"

#include <QDateTime>

namespace korvane::datatransfer {

QTimeZone configuredTimeZone(const std::string& settingsTarget) {
    proto::korvane::ds::appsettings::DateTimeSettingsResponse settings;
    clients::ApplicationSettingsServiceClient(settingsTarget).GetDateTimeSettings(&settings);
    const QString zone = QString::fromStdString(settings.datetimesettings().timezone());
    // This only warns; an empty zone passes silently.
    if (!zone.isEmpty() && !QTimeZone(zone.toUtf8()).isValid())
        logging::logWarning() << "DataTransferManager: unknown time zone " << zone.toStdString() << ", planning in UTC";
    return configuredTimeZone(settings.datetimesettings());
}

QTimeZone configuredTimeZone(const proto::korvane::ds::appsettings::DateTimeSettings& settings) {
    return utils::clockTimeZone(QString::fromStdString(settings.timezone()), settings.daylightsavingtime(),
                                QDateTime::currentDateTimeUtc());
}

Poco::DateTime wallClockReference(const QTimeZone& zone) {
    // Date and time come from one reading, so midnight cannot fall between them. Milliseconds are
    // dropped: 10:15:30.900 gives 10:15:30.
    const QDateTime wallClock = QDateTime::currentDateTimeUtc().toTimeZone(zone);
    const QDate date = wallClock.date();
    const QTime time = wallClock.time();
    return Poco::DateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

}  // namespace korvane::datatransfer
