/*
 * Keeps the date, time, zone and formats on the settings page in step with two services: one
 * stores the settings record, the other runs the UTC clock and the time server. fetchBackendData
 * fills settingsCache and the page's fields, and readDateTime turns the clock into the texts
 * shown, repeated by a timer aligned to the minute. A settings change goes through writeSettings,
 * which sends the whole record and reads it back, and is then written to the audit trail.
 * Time-server changes run on a worker thread, one at a time under the busy flag, and their finish
 * handlers update the page. The cache, zone and daylight flag are shared with the workers and
 * guarded by cacheMutex.
 */
#include "frontend/core/features/settings/DateTimeController.h"

#include "frontend/core/features/settings/TimeZoneList.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/AnswerProbe.h"
#include "frontend/core/services/StoredTime.h"
#include "logging/Logger.h"

#include <QMetaObject>
#include <QThread>
#include <QTimeZone>
#include <QtConcurrent>

#include <map>
#include <stdexcept>

using korvane::logging::logError;
using korvane::logging::logInformation;
using proto::korvane::ds::appsettings::DateTimeSettings;
using proto::korvane::ds::status::RequestStatus;
namespace audit = proto::korvane::ds::audittrail;
namespace sys = proto::korvane::ds::systemservice;

namespace {

const std::string kNewDateTime = "New Date and Time";
const std::string kOldDateTime = "Old Date and Time";
const std::string kItemText = "Date / Time";
const std::string kComment = "Comment";
// Fixed and independent of the page's formats, so entries stay comparable after a format change.
const QString kAuditFormat = QStringLiteral("yy-MM-dd, hh:mm");
// The clock service's text form, used for reading the time and for setting it.
const QString kClockFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
constexpr int kClockRetryMs = 5000;

// "7" becomes "07"; a text of two or more characters is returned as it is.
QString twoDigits(const QString& value) { return value.size() < 2 ? QStringLiteral("0") + value : value; }

// A whole decimal number or an exception, as the settings texts are read.
int parseNumber(const std::string& text) {
    // std::stoi stops at the first character that does not fit and reports how many it used. "24h"
    // would give 24 with 2 of 3 characters used, and the size check refuses it. Text without
    // digits or out of range throws in stoi itself, so callers need one catch for std::exception.
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used != text.size()) throw std::invalid_argument("not a number: " + text);
    return value;
}

// setTimeSpec only relabels the value as UTC, it does not shift the digits. A text that does not
// match the format gives an invalid QDateTime, which callers have to test for.
QDateTime parseClock(const std::string& text) {
    QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), kClockFormat);
    parsed.setTimeSpec(Qt::UTC);
    return parsed;
}

// Qt writes "hh" in 12-hour form only if the pattern also holds the am/pm marker, so the marker is
// requested and then split off. For 15:04, "hh a" yields "03" and the marker goes to second. An
// invalid time yields an empty text, and second stays untouched.
QString firstWord(const QDateTime& value, const QString& pattern, QString* second = nullptr) {
    const QStringList words = value.toString(pattern).split(QLatin1Char(' '));
    if (second && words.size() > 1) *second = words.at(1);
    return words.value(0);
}

}  // namespace

DateTimeController::DateTimeController(QObject* parent, UserMangementController* userManagement,
                                       std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                       std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                                       std::shared_ptr<IDateTimeServiceClient> dateTimeClient, FirstRead firstRead)
    : BaseController(QStringLiteral("DateTimeController"), parent, std::move(auditTrailClient)),
      userManagement(userManagement),
      settingsClient(std::move(settingsClient)),
      dateTimeClient(std::move(dateTimeClient)),
      localSettings(std::make_shared<korvane::utils::DateTime::LocalDateTimeSettings>()) {
    connect(&switchWatcher, &QFutureWatcher<bool>::finished, this, &DateTimeController::onNtpServerStatusFinished);
    connect(&addressWatcher, &QFutureWatcher<bool>::finished, this, &DateTimeController::onUpdateNTPServerFinished);
    minuteTick = new QTimer(this);
    connect(minuteTick, &QTimer::timeout, this, &DateTimeController::updateDateTime);
    // The first period is a full minute; a successful readDateTime then aligns the timer to the
    // clock.
    minuteTick->start(60000);
    // Both signals lead to the same announcement, and the time in it is read from the clock again
    // when it is sent.
    const auto announce = [this] { emit dateTimeSettingsChanged(currentDateTimeIso()); };
    connect(this, &DateTimeController::dateTimeLabelUpdate, this, announce);
    connect(this, &DateTimeController::minuteChanged, this, announce);
    // A caller that chooses another value has to call fetchBackendData itself before the page
    // shows a time.
    if (firstRead == FirstRead::InConstructor) fetchBackendData(true);
}

// The workers use this object through a plain pointer, so it must not go away while one runs. For
// a change that was not started the wait returns at once.
DateTimeController::~DateTimeController() {
    switchWatcher.waitForFinished();
    addressWatcher.waitForFinished();
}

// Returns a copy made under the lock, so the caller holds no reference into data another thread
// may change.
QString DateTimeController::timeZone() const {
    std::lock_guard<std::mutex> lock(cacheMutex);
    return m_timeZone;
}

bool DateTimeController::dstStatus() const {
    std::lock_guard<std::mutex> lock(cacheMutex);
    return m_dstStatus;
}

// Builds a setter that ignores an unchanged value and otherwise stores it and emits its signal.
// With pad set, a single digit is widened first, so setHour("7") stores "07". These members have
// no lock: they belong to the controller's own thread, and the workers leave them alone.
#define KORVANE_TEXT_SETTER(name, member, signal, pad)         \
    void DateTimeController::name(const QString& value) {     \
        if (value == member) return;                          \
        member = pad ? twoDigits(value) : value;              \
        emit signal();                                        \
    }
KORVANE_TEXT_SETTER(setHour, m_hour, hourChanged, true)
KORVANE_TEXT_SETTER(setMinute, m_minute, minuteChanged, true)
KORVANE_TEXT_SETTER(setSec, m_sec, secChanged, true)
KORVANE_TEXT_SETTER(setAmpm, m_ampm, ampmChanged, false)
KORVANE_TEXT_SETTER(setDate, m_date, dateChanged, true)
KORVANE_TEXT_SETTER(setMonth, m_month, monthChanged, true)
KORVANE_TEXT_SETTER(setYear, m_year, yearChanged, false)
KORVANE_TEXT_SETTER(setNtpServerName, m_ntpServerName, ntpServerNameChanged, false)
KORVANE_TEXT_SETTER(setMonthAbrev, m_monthAbrev, monthAbrevChanged, false)
#undef KORVANE_TEXT_SETTER

void DateTimeController::setTimeZone(const QString& value) {
    {
        // The block ends the lock before the signal is sent. A slot that calls timeZone() takes
        // the same mutex, which is not recursive, and would otherwise wait forever.
        std::lock_guard<std::mutex> lock(cacheMutex);
        if (value == m_timeZone) return;
        m_timeZone = value;
    }
    emit timeZoneChanged();
}

void DateTimeController::setDstStatus(bool value) {
    {
        // As with the zone, the lock is released before the signal goes out.
        std::lock_guard<std::mutex> lock(cacheMutex);
        if (value == m_dstStatus) return;
        m_dstStatus = value;
    }
    emit dstStatusChanged();
}

void DateTimeController::setTimeFormatIndex(int value) {
    if (value == m_timeFormatIndex) return;
    m_timeFormatIndex = value;
    emit timeFormatIndexChanged();
}

void DateTimeController::setDateFormateIndex(int value) {
    if (value == m_dateFormateIndex) return;
    m_dateFormateIndex = value;
    emit dateFormateIndexChanged();
}

void DateTimeController::setOffsetInSecsFromUTC(int value) {
    if (value == m_offsetInSecsFromUTC) return;
    m_offsetInSecsFromUTC = value;
    emit offsetInSecsFromUTCChanged();
}

// The value is the reverse of the stored one: callers pass !ntpenabled(), so true means that the
// time server is switched off.
void DateTimeController::setNtpStatus(bool value) {
    if (value == m_ntpStatus) return;
    m_ntpStatus = value;
    emit ntpStatusChanged();
}

void DateTimeController::setBusy(bool value) {
    if (value == m_busy) return;
    m_busy = value;
    emit busyChanged();
}

// A copy, so callers can read several fields of one state without holding the lock.
DateTimeController::DateTimeSettingsResponse DateTimeController::cachedSettings() const {
    std::lock_guard<std::mutex> lock(cacheMutex);
    return settingsCache;
}

// Empty without a user management. It is called while cacheMutex is held, so it must not take that
// mutex itself.
std::string DateTimeController::actingUserUuid() const {
    return userManagement ? userManagement->currentUserUuid().toStdString() : std::string();
}

// Reads the clock anew on each call and returns it in UTC and in local time. zoneOverride replaces
// the stored zone for one reading, which updateTimeZone needs for the time before the change.
// Workers call this too, hence the lock and the thread check at the end.
DateTimeController::Snapshot DateTimeController::currentDateTime(const QString* zoneOverride) {
    QString zoneId;
    bool dst = false;
    {
        // Copies the two values and lets go of the mutex before the service is called, so a slow
        // answer does not block other readers.
        std::lock_guard<std::mutex> lock(cacheMutex);
        zoneId = zoneOverride ? *zoneOverride : m_timeZone;
        dst = m_dstStatus;
    }
    const QTimeZone zone(zoneId.toLatin1());
    sys::DataTimeUTCResponse clock;
    // Without a client, or with a reply left empty, the text parses to an invalid time. The
    // snapshot is then invalid as well and the offset is 0.
    if (dateTimeClient) dateTimeClient->GetClockTimeUTC(&clock);
    Snapshot snapshot;
    snapshot.utc = parseClock(clock.datatimeutc().timeutc());
    // The offset already contains daylight saving time. With the switch off that part is taken out
    // again: in Berlin in summer 7200 - 3600 = 3600 seconds, so 12:00 UTC is shown as 13:00 and
    // not as 14:00.
    int offset = zone.isValid() && snapshot.utc.isValid() ? zone.offsetFromUtc(snapshot.utc) : 0;
    // Evaluated at the instant itself, so the hour after a transition is right too.
    const int daylight = zone.isValid() && snapshot.utc.isValid() ? zone.daylightTimeOffset(snapshot.utc) : 0;
    if (!dst && zone.isValid() && zone.hasDaylightTime()) offset -= daylight;
    snapshot.local = snapshot.utc.isValid() ? snapshot.utc.addSecs(offset) : QDateTime();
    // The setter changes an unlocked member and emits a signal, so a worker hands the call to the
    // controller's thread instead of making it directly.
    if (QThread::currentThread() == thread()) {
        setOffsetInSecsFromUTC(offset);
    } else {
        QMetaObject::invokeMethod(this, [this, offset] { setOffsetInSecsFromUTC(offset); }, Qt::QueuedConnection);
    }
    return snapshot;
}

// The seconds to take off a local time to get UTC, by the same daylight rule as currentDateTime.
// If the zone is empty or unknown or the time is invalid, the offset of the last clock reading is
// returned.
int DateTimeController::utcOffsetAt(const QDateTime& local) const {
    const QTimeZone zone(timeZone().toLatin1());
    if (timeZone().isEmpty() || !zone.isValid() || !local.isValid()) return offsetInSecsFromUTC();
    // Built from date and time alone, so that the digits are read in the configured zone whatever
    // zone the argument carries.
    const QDateTime wallClock(local.date(), local.time(), zone);
    int offset = zone.offsetFromUtc(wallClock);
    if (!dstStatus() && zone.hasDaylightTime()) offset -= zone.daylightTimeOffset(wallClock);
    return offset;
}

// Empty when the clock could not be read, so listeners must expect an empty text.
QString DateTimeController::currentDateTimeIso() {
    const QDateTime utc = currentDateTime().utc;
    return utc.isValid() ? utc.toString(Qt::ISODate) : QString();
}

// Turns one clock reading into the separate fields the page shows. Until the settings have been
// fetched it does nothing, unless there is no settings client to wait for.
void DateTimeController::readDateTime() {
    // Shown only in the instrument's own zone and formats.
    if (settingsClient && !isBackendDataFetched()) return;
    const Snapshot now = currentDateTime();
    const QDateTime& local = now.local;
    // A clock that could not be read (its service restarting) leaves the last reading shown
    // and is read again shortly, instead of showing "0:0" on the first day allowed.
    if (!local.isValid()) {
        // The timer repeats, so the clock is asked every 5 seconds until a successful reading sets
        // the interval again.
        minuteTick->start(kClockRetryMs);
        return;
    }
    // Index 0 is the 12-hour form. In the other form the marker must be emptied, because
    // setDateTime looks at it to decide how to read the hour.
    if (m_timeFormatIndex != 0) {
        setHour(local.toString(QStringLiteral("HH")));
        setMinute(local.toString(QStringLiteral("mm")));
        setAmpm(QString());
    } else {
        QString marker;
        const QString hourText = firstWord(local, QStringLiteral("hh a"), &marker);
        setHour(hourText);
        if (!marker.isEmpty()) setAmpm(marker);
        setMinute(firstWord(local, QStringLiteral("mm a")));
    }
    QDate day = local.date();
    // A clock that stands before this day, say at 1970-01-01, is shown as 2024-01-01. Only the
    // date is raised; hour and minute stay as read.
    const QDate earliest(2024, 1, 1);
    if (!day.isValid() || day < earliest) day = earliest;
    setDate(day.toString(QStringLiteral("dd")));
    setMonth(day.toString(QStringLiteral("MM")));
    setYear(day.toString(QStringLiteral("yyyy")));
    // Only date format 3 spells the month, in the display language, so the abbreviation is not
    // kept up to date for the others.
    if (m_dateFormateIndex == 3) setMonthAbrev(korvane::utils::displayLocale().toString(day, QStringLiteral("MMM")));
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        // These copies serve the text functions below, which format with localSettings. They are
        // therefore as fresh as the last successful reading.
        localSettings->timeZone = m_timeZone.toStdString();
        localSettings->daylightSavingTime = m_dstStatus;
    }
    localSettings->dateFormat = m_dateFormateIndex;
    localSettings->timeFormat = m_timeFormatIndex;
    scheduleMinuteTimer(now.utc);
    // Sent last, when the fields and the timer are up to date.
    emit dateTimeLabelUpdate();
}

// Sets the next tick to the start of the next minute: at 10:15:42 it is due in 60000 - 42000 =
// 18000 ms, at second 0 in a full minute. Each successful reading comes back here, so delays do
// not add up.
void DateTimeController::scheduleMinuteTimer(const QDateTime& utc) {
    const qint64 seconds = utc.isValid() ? utc.toSecsSinceEpoch() % 60 : 0;
    minuteTick->stop();
    minuteTick->start(seconds <= 0 ? 60000 : static_cast<int>(60000 - 1000 * seconds));
}

// m_ntpStatus false means the time server is on, and only then can a synchronisation have moved
// the clock. It is looked for before the new time is shown.
void DateTimeController::updateDateTime() {
    if (!m_ntpStatus) pollNtpSynchronisation();
    readDateTime();
}

// Loads the settings record and spreads it over the page's fields. It returns false only when the
// settings service gave no usable answer; the fields then keep their values and the question is
// repeated later. The argument is not used.
bool DateTimeController::fetchBackendData(bool) {
    try {
        DateTimeSettingsResponse reply;
        if (settingsClient && !(settingsClient->GetDateTimeSettings(&reply) && reply.status().successfull())) {
            // Zone and formats not known: the clock keeps what it shows (nothing before the first read).
            logInformation() << "DateTimeController: the date and time settings are not known yet, asked again.";
            askSettingsAgainLater();
            return false;
        }
        DateTimeSettings record;
        {
            // The cache is replaced only after a good answer, so a failed read does not wipe it.
            // Without a client the record stays as it is and empty texts give the defaults below.
            std::lock_guard<std::mutex> lock(cacheMutex);
            if (settingsClient) settingsCache = reply;
            record = settingsCache.datetimesettings();
        }
        setTimeZone(QString::fromStdString(record.timezone()));
        setDstStatus(record.daylightsavingtime());
        // No stored format means index 2. A text that is no number throws, and the steps after
        // this line are then skipped.
        setDateFormateIndex(record.dateformat().empty() ? 2 : parseNumber(record.dateformat()));
        setNtpServerName(QString::fromStdString(record.ntpserveraddress()));
        setNtpStatus(!record.ntpenabled());
        const int hourFormat = record.timeformat().empty() ? 12 : parseNumber(record.timeformat());
        sys::NtpAvailableCheckResponse ntp;
        // Remembers the synchronisation that has already happened. Otherwise the first poll would
        // take it for a new one and write an entry.
        if (dateTimeClient && dateTimeClient->GetStatusOfConfiguredNTPServer(&ntp) && ntp.status().successfull()) {
            lastSynchronisation = QString::fromStdString(ntp.timelastsynch());
        }
        setTimeFormatIndex(korvane::utils::timeFormatIndex(hourFormat));
        // Has to precede readDateTime, which returns at once while this is false.
        setIsBackendDataFetched(true);
        readDateTime();
    } catch (const std::exception& error) {
        logError() << "DateTimeController::fetchDateTimeSettings error " << error.what() << "!";
        // An unreadable record also counts as fetched. The clock can then be shown at the next
        // tick with the fields set so far, instead of waiting for good.
        setIsBackendDataFetched(true);
    }
    return true;
}

void DateTimeController::askSettingsAgainLater() {
    // The probe is created once and reused for later failures. Its question captures the client
    // and not the controller, and uses a reply of its own, so asking does not touch the cache. The
    // second function repeats the full fetch, which ends up here again if it fails.
    if (!settingsProbe) {
        settingsProbe = new korvane::frontend::AnswerProbe(
            this, kSettingsRetryMs,
            [client = settingsClient] {
                DateTimeSettingsResponse reply;
                return client->GetDateTimeSettings(&reply) && reply.status().successfull();
            },
            [this] { fetchBackendData(true); });
    }
    settingsProbe->start();
}

// Texts that depend on the language, such as the month's abbreviation, are made again from the
// clock.
void DateTimeController::onLanguageChanged() {
    if (isBackendDataFetched()) readDateTime();
}

// Refreshes the cache from the service. The mutex is held for the whole call, so readers of the
// zone or the cache wait for the answer, and a caller must not hold it already.
void DateTimeController::readBack() {
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (settingsClient) settingsClient->GetDateTimeSettings(&settingsCache);
}

// The service takes the whole record, so the change is made on the cached one and the other
// settings travel along unchanged. modify runs under cacheMutex and must therefore not call
// timeZone(), dstStatus() or cachedSettings().
bool DateTimeController::writeSettings(const std::function<void(DateTimeSettings&)>& modify) {
    DateTimeSettings record;
    {
        std::lock_guard<std::mutex> lock(cacheMutex);
        DateTimeSettings* cached = settingsCache.mutable_datetimesettings();
        modify(*cached);
        cached->mutable_header()->set_createdbyuseruuid(actingUserUuid());
        record = *cached;
    }
    // Without a client the status stays at its default, so the write counts as not stored.
    RequestStatus status;
    if (settingsClient) settingsClient->UpdateDateTimeSettings(record, &status);
    // Done after a refusal too: the cache already holds the requested value and has to return to
    // what the service keeps.
    readBack();
    return status.successfull();
}

// before may be null, as for a synchronisation whose old time is not known; the entry then has no
// old time.
void DateTimeController::logDateTimeChange(audit::EventType event, const QString& comment, const QDateTime* before,
                                           const QDateTime& after) {
    std::map<std::string, std::string> details;
    details[kNewDateTime] = after.toString(kAuditFormat).toStdString();
    if (before) details[kOldDateTime] = before->toString(kAuditFormat).toStdString();
    details[kComment] = comment.toStdString();
    logDateTimeAudit(event, details);
}

void DateTimeController::logDateTimeAudit(audit::EventType event, const std::map<std::string, std::string>& details) {
    proto::korvane::ds::common::ItemVersionUuidPair item;
    {
        // The entry points at the settings record by id and version, so it names the version of
        // the latest read into the cache. The lock ends before the user management is asked.
        std::lock_guard<std::mutex> lock(cacheMutex);
        const auto& header = settingsCache.datetimesettings().header();
        item.set_itemuuid(header.itemuuid());
        item.set_versionuuid(header.itemversionuuid());
    }
    proto::korvane::ds::common::ItemVersionUuidPair user;
    // currentUserUuidPair answers false when no entry may be written for a logged-in user, for
    // instance with the audit trail off.
    if (!userManagement || !userManagement->currentUserUuidPair(user)) return;
    logAuditTrail(user, item, event, kItemText, details);
}

// An offered format read back that is no number keeps the index the page shows.
static bool readIndex(const std::string& text, int emptyValue, int& index) {
    // An empty text is not an error but means the default the caller names: 12 hours, or date
    // format 2.
    if (text.empty()) {
        index = emptyValue;
        return true;
    }
    try {
        index = parseNumber(text);
        return true;
    } catch (const std::exception& error) {
        logError() << "DateTimeController: stored format is no number: " << error.what();
        return false;
    }
}

void DateTimeController::setDST(bool status) {
    // Taken before the write, because the new flag changes the local time: in summer the entry can
    // show 14:30 as old and 13:30 as new.
    const QDateTime before = currentDateTime().local;
    const bool stored = writeSettings([status](DateTimeSettings& record) { record.set_daylightsavingtime(status); });
    // The page follows the record read back, not the requested value, so a refused switch jumps
    // back.
    setDstStatus(cachedSettings().datetimesettings().daylightsavingtime());
    readDateTime();
    if (stored) logDateTimeChange(audit::kDateTimeSettingsUpdated, QStringLiteral("-"), &before, currentDateTime().local);
}

// The page has already set the index. It is translated into the stored text, 1 to "24" and
// anything else to "12", and afterwards taken from the record read back.
void DateTimeController::updateTimeFormat() {
    const std::string text = m_timeFormatIndex == 1 ? "24" : "12";
    const bool stored = writeSettings([&text](DateTimeSettings& record) { record.set_timeformat(text); });
    // Reading this after the write does no harm: a time format does not move the clock, and the
    // entry uses its own format.
    const QDateTime before = currentDateTime().local;
    int hourFormat = 12;
    if (readIndex(cachedSettings().datetimesettings().timeformat(), 12, hourFormat)) {
        setTimeFormatIndex(korvane::utils::timeFormatIndex(hourFormat));
    }
    readDateTime();
    if (stored) logDateTimeChange(audit::kDateTimeSettingsUpdated, QStringLiteral("-"), &before, currentDateTime().local);
}

// Unlike the time format, the date format is stored as the page's index itself, written as text.
void DateTimeController::updateDateFormat() {
    const std::string text = std::to_string(m_dateFormateIndex);
    const bool stored = writeSettings([&text](DateTimeSettings& record) { record.set_dateformat(text); });
    const QDateTime before = currentDateTime().local;
    int index = 2;
    if (readIndex(cachedSettings().datetimesettings().dateformat(), 2, index)) setDateFormateIndex(index);
    readDateTime();
    if (stored) logDateTimeChange(audit::kDateTimeSettingsUpdated, QStringLiteral("-"), &before, currentDateTime().local);
}

// Builds a local time from the page's fields, converts it to UTC and sets the clock with it. For a
// date edit only the day is taken from the fields and the clock's time of day runs on.
bool DateTimeController::setDateTime(bool isDateEdit) {
    const QString dateText = m_year + QLatin1Char('-') + m_month + QLatin1Char('-') + m_date;
    QTime time;
    // An empty marker means the fields are in 24-hour form; otherwise the marker is needed to turn
    // "03" into 3 or 15.
    if (m_ampm.isEmpty()) {
        time = QTime(m_hour.toInt(), m_minute.toInt(), m_sec.toInt());
    } else {
        time = QDateTime::fromString(dateText + QLatin1Char(' ') + m_hour + QLatin1Char(':') + m_minute +
                                         QLatin1Char(':') + m_sec + QLatin1Char(' ') + m_ampm,
                                     QStringLiteral("yyyy-MM-dd hh:mm:ss ap"))
                   .time();
    }
    // The local digits are labelled as UTC so that the offset can be applied with plain seconds
    // and no second conversion takes place.
    const QDateTime local = parseClock((dateText + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"))).toStdString());
    const QTimeZone zone(timeZone().toLatin1());
    QDateTime utc = local.addSecs(-(zone.isValid() ? zone.offsetFromUtc(local) : 0));
    // The counterpart of the correction in currentDateTime. For 14:30 in a Berlin summer the line
    // above gives 12:30 UTC. With daylight saving switched off the 3600 seconds are added back,
    // giving 13:30, which the page shows as 14:30 again.
    if (zone.isValid() && zone.hasDaylightTime() && !dstStatus()) utc = utc.addSecs(zone.daylightTimeOffset(utc));
    QString timeText = utc.toString(QStringLiteral("HH:mm:ss"));
    // The fields' time is as old as the last reading, and writing it back would set the clock
    // back. The current UTC time is asked for instead.
    if (isDateEdit) {
        sys::DataTimeUTCResponse clock;
        if (dateTimeClient) dateTimeClient->GetClockTimeUTC(&clock);
        timeText = parseClock(clock.datatimeutc().timeutc()).toString(QStringLiteral("HH:mm:ss"));
    }
    const QString newDate = utc.toString(QStringLiteral("yyyy-MM-dd"));
    // Must be read before the clock is set, or the old time would be lost for the entry.
    const QDateTime before = currentDateTime().local;
    sys::DataTimeUTC request;
    request.set_timeutc((newDate + QLatin1Char(' ') + timeText).toStdString());
    RequestStatus status;
    if (dateTimeClient) dateTimeClient->SetClockTimeUTC(request, &status);
    // Runs after a refusal too, so the edited fields return to the real time.
    readDateTime();
    const QDateTime after = currentDateTime().local;
    if (status.successfull()) {
        readBack();
        logDateTimeChange(audit::kDateTimeValueUpdated, QStringLiteral("-"), &before, after);
    }
    return status.successfull();
}

// Always the 24-hour form, whatever the page's format; empty when the clock cannot be read.
QString DateTimeController::currentHour() { return currentDateTime().local.toString(QStringLiteral("HH")); }

QString DateTimeController::currentMinute() { return currentDateTime().local.toString(QStringLiteral("mm")); }

// Converts a stored time into the configured zone. An empty text or "-" stands for no time and
// gives "-". force24h overrides the page's 12-hour form for one call.
QString DateTimeController::isoDateTimeToLocalTime(const QString& isoDateTime, bool dateIncluded, bool force24h) const {
    if (isoDateTime.isEmpty() || isoDateTime == QLatin1String("-")) return QStringLiteral("-");
    const QDateTime instant = korvane::frontend::storedTimeInstant(isoDateTime);
    const QDateTime local = instant.isValid() ? korvane::utils::dateTimeInTimeZone(instant, timeZone(), dstStatus())
                                              : QDateTime();
    QString hourText, minuteText, secondText, marker;
    if (m_timeFormatIndex == 0 && !force24h) {
        hourText = firstWord(local, QStringLiteral("hh a"), &marker);
        minuteText = firstWord(local, QStringLiteral("mm a"));
        secondText = firstWord(local, QStringLiteral("ss a"));
    } else {
        hourText = local.toString(QStringLiteral("HH"));
        minuteText = local.toString(QStringLiteral("mm"));
        secondText = local.toString(QStringLiteral("ss"));
    }
    const QString timeText = hourText + QLatin1Char(':') + minuteText + QLatin1Char(':') + secondText +
                             QLatin1Char(' ') + marker;
    if (!dateIncluded) return timeText;
    return korvane::utils::displayDate(local, localSettings->dateFormat) + QLatin1Char(' ') + timeText;
}

// The function called takes its input through localSettings, so text and separator are placed
// there first. Zone, daylight flag and formats are those of the last successful readDateTime.
QString DateTimeController::lastloginDateTimeIsoToLocal(const QString& lastlogindatetime, bool addSemicolonSeparator) {
    localSettings->dateTime = lastlogindatetime.toStdString();
    localSettings->addSemicolonSeparator = addSemicolonSeparator;
    return QString::fromStdString(korvane::utils::isoDateTimeToLocalString(localSettings));
}

// Time server

void DateTimeController::ntpServerOnOffAsync(bool status) {
    // Both kinds of time-server change share this flag. A request made while one is running is
    // dropped without a signal.
    if (m_busy) return;
    // Set before the worker starts and cleared by the finish handler.
    setBusy(true);
    switchWatcher.setFuture(QtConcurrent::run([this, status] { return ntpServerOnOffInternal(status); }));
}

void DateTimeController::updateNTPServerAsync(const QString& ntpServerName, bool checkIsAvalable) {
    if (m_busy) return;
    setBusy(true);
    // The name is captured by value, because the caller's string may be gone when the worker runs.
    addressWatcher.setFuture(QtConcurrent::run(
        [this, ntpServerName, checkIsAvalable] { return updateNTPServerInternal(ntpServerName, checkIsAvalable); }));
}

// Runs on a worker thread, so it updates the cache and the trail but leaves the page's fields to
// onNtpServerStatusFinished. status has the page's reversed sense, which is why its opposite is
// sent.
bool DateTimeController::ntpServerOnOffInternal(bool status) {
    try {
        sys::NtpServerStatus request;
        request.set_ntpstatus(!status);
        request.mutable_header()->set_createdbyuseruuid(actingUserUuid());
        const QDateTime before = currentDateTime().local;
        RequestStatus reply;
        if (dateTimeClient) dateTimeClient->EnableDisableNtpServer(request, &reply);
        // The finish handler takes the new flag from the cache, so the cache has to be fresh
        // before this function returns.
        readBack();
        const QDateTime after = currentDateTime().local;
        const bool ok = reply.successfull();
        // A failed attempt is written as well, as an error with a comment, whereas a settings
        // write leaves an entry only when it was stored.
        logDateTimeChange(ok ? audit::kDateTimeSettingsUpdated : audit::kDateTimeError,
                          ok ? QStringLiteral("-") : QStringLiteral("NTP Server Status update failed"), &before, after);
        return ok;
    } catch (const std::exception& error) {
        logError() << "DateTimeController::ntpServerOnOffInternal error: " << error.what();
        return false;
    }
}

// With checkIsAvalable the system service is asked to set the server, and its answer decides.
// Without it the address goes straight into the settings record. Like the on/off switch, this runs
// on a worker thread.
bool DateTimeController::updateNTPServerInternal(const QString& ntpServerName, bool checkIsAvalable) {
    try {
        bool ok = false;
        QDateTime before;
        if (checkIsAvalable) {
            sys::NtpServerName request;
            request.set_ntpservername(ntpServerName.toStdString());
            request.mutable_header()->set_createdbyuseruuid(actingUserUuid());
            before = currentDateTime().local;
            RequestStatus reply;
            if (dateTimeClient) dateTimeClient->SetNtpServer(request, &reply);
            ok = reply.successfull();
        } else {
            DateTimeSettings record;
            {
                // The lock covers only the change of the cached record; the copy is sent after it
                // is released. If the service refuses the address, the read-back in the finish
                // handler removes it from the cache.
                std::lock_guard<std::mutex> lock(cacheMutex);
                DateTimeSettings* cached = settingsCache.mutable_datetimesettings();
                cached->set_ntpserveraddress(ntpServerName.toStdString());
                cached->mutable_header()->set_createdbyuseruuid(actingUserUuid());
                record = *cached;
            }
            before = currentDateTime().local;
            RequestStatus reply;
            if (settingsClient) settingsClient->UpdateDateTimeSettings(record, &reply);
            ok = reply.successfull();
        }
        const QDateTime after = currentDateTime().local;
        logDateTimeChange(ok ? audit::kDateTimeSettingsUpdated : audit::kDateTimeError,
                          ok ? QStringLiteral("-") : QStringLiteral("Update NTP Server Address Failed"), &before, after);
        // "Apply anyway" answers the write's own outcome.
        return ok;
    } catch (const std::exception& error) {
        logError() << "DateTimeController::updateNTPServerInternal error: " << error.what();
        return false;
    }
}

void DateTimeController::onNtpServerStatusFinished() {
    const bool result = switchWatcher.future().result();
    // Shows the flag that is stored now, which need not be the one requested. The cached value is
    // reversed for the page.
    setNtpStatus(!cachedSettings().datetimesettings().ntpenabled());
    updateDateTime();
    // Cleared before the signal, so that a slot can start the next change right away.
    setBusy(false);
    emit ntpServerStatusCompleted(result);
}

void DateTimeController::onUpdateNTPServerFinished() {
    const bool result = addressWatcher.future().result();
    // The worker has not read the record back, so this must come before the name is taken from the
    // cache.
    readBack();
    setNtpServerName(QString::fromStdString(cachedSettings().datetimesettings().ntpserveraddress()));
    updateDateTime();
    setBusy(false);
    emit updateNTPServerCompleted(result);
    emit ntpServerNameUpdatewait(result);
}

// Finds a synchronisation by comparing the time of the last one with the text remembered. Each new
// text gives one entry; an empty text or a failed call gives none.
void DateTimeController::pollNtpSynchronisation() {
    sys::NtpAvailableCheckResponse reply;
    if (!dateTimeClient || !dateTimeClient->GetStatusOfConfiguredNTPServer(&reply) || !reply.status().successfull()) return;
    const QString synchronised = QString::fromStdString(reply.timelastsynch());
    if (synchronised.isEmpty() || synchronised == lastSynchronisation) return;
    lastSynchronisation = synchronised;
    // No old time is passed, because the clock had already been moved when the synchronisation was
    // noticed.
    logDateTimeChange(audit::kDateTimeValueUpdated, QStringLiteral("NTP time syncronisation"), nullptr,
                      currentDateTime().local);
}

// Time zones

void DateTimeController::buildTimeZoneList() {
    // Labels and ids are parallel lists: the same index means the same zone in both, so they are
    // always replaced together.
    zoneLabels.clear();
    zoneIds.clear();
    auto grouped = korvane::frontend::settings::groupAndLabelZones(korvane::frontend::settings::platformZones());
    zoneLabels = std::move(grouped.labels);
    zoneIds = std::move(grouped.zones);
}

// Looks for the stored identifier, not the label. The result is -1 when the zone is not offered or
// the list has not been built yet.
int DateTimeController::currrentTimeZoneIndex() const {
    const QByteArray configured = timeZone().toLatin1();
    for (std::size_t index = 0; index < zoneIds.size(); ++index) {
        if (zoneIds[index] == configured) return static_cast<int>(index);
    }
    return -1;
}

// On entry the zone field holds the label chosen on the page. Its position gives the identifier to
// store. A text that is no label, such as an identifier already in place, ends the call without a
// write.
void DateTimeController::updateTimeZone() {
    const int index = static_cast<int>(zoneLabels.indexOf(timeZone()));
    if (index < 0) return;
    const QString identifier = QString::fromLatin1(zoneIds[static_cast<std::size_t>(index)]);
    // The label is no zone: the "before" time is taken in the zone stored so far.
    const QString previousZone = QString::fromStdString(cachedSettings().datetimesettings().timezone());
    const QDateTime before = currentDateTime(&previousZone).local;
    const bool stored = writeSettings(
        [&identifier](DateTimeSettings& record) { record.set_timezone(identifier.toStdString()); });
    // Replaces the label by the identifier before the clock is read again, since QTimeZone can be
    // built only from the identifier.
    setTimeZone(identifier);
    readDateTime();
    if (stored) logDateTimeChange(audit::kDateTimeSettingsUpdated, QStringLiteral("-"), &before, currentDateTime().local);
}
