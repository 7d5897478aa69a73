#include "DateTimeUtils.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <mutex>

#include <cstdio>
#include <ctime>
#include <iomanip>
#include <optional>
#include <sstream>
#include <thread>

namespace korvane::utils {

const char* const kStoredTimePattern =
    "([0-9]{4})-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])[T ]([01][0-9]|2[0-3]):([0-5][0-9]):([0-5][0-9])"
    "(\\.[0-9]+)?(Z|([+-])((?:0[0-9]|1[0-3])(?::?[0-5][0-9])?|14(?::?00)?))?";

namespace {

// The groups of kStoredTimePattern.
enum StoredTimeGroup { kYear = 1, kMonth, kDay, kHour, kMinute, kSecond, kFraction, kZone, kSign, kOffset };

std::mutex displayLocaleMutex;
QLocale& chosenDisplayLocale() {
    static QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// "yyyy-MM-ddTHH:mm:ssZ" of a valid date and time from year 1 on, as toUtcIsoDateTime writes
// it, without parsing it into a QDateTime; nothing for any other text.
std::optional<QString> writtenInUtc(const QString& text) {
    static constexpr char kPattern[] = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != static_cast<int>(sizeof kPattern) - 1) return std::nullopt;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (kPattern[i] == 'd' ? !(c >= u'0' && c <= u'9') : c != QLatin1Char(kPattern[i])) return std::nullopt;
    }
    const auto number = [&text](int from, int digits) {
        int value = 0;
        for (int i = from; i < from + digits; ++i) value = value * 10 + (text[i].unicode() - u'0');
        return value;
    };
    if (number(0, 4) < 1 || !QDate::isValid(number(0, 4), number(5, 2), number(8, 2)) ||
        !QTime::isValid(number(11, 2), number(14, 2), number(17, 2)))
        return std::nullopt;
    return text.left(19) + QStringLiteral("+00:00");
}

}  // namespace

void sleepRemainingSeconds(std::chrono::steady_clock::time_point start, std::uint32_t seconds) {
    using namespace std::chrono;
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start);
    const auto remaining = milliseconds(static_cast<std::int64_t>(seconds) * 1000) - elapsed;
    if (remaining <= milliseconds::zero()) return;
    std::this_thread::sleep_for(remaining);  // resumes after signals until all of it has passed
}

QTimeZone clockTimeZone(const QString& timeZoneId, bool daylightSavingTime, const QDateTime& at) {
    const QTimeZone zone(timeZoneId.toUtf8());
    if (timeZoneId.isEmpty() || !zone.isValid()) return QTimeZone(QTimeZone::utc());
    if (!daylightSavingTime && zone.hasDaylightTime()) return QTimeZone(zone.standardTimeOffset(at));
    return zone;
}

QDateTime dateTimeInTimeZone(const QDateTime& instant, const QString& timeZoneId, bool daylightSavingTime) {
    const QTimeZone clock = clockTimeZone(timeZoneId, daylightSavingTime, instant);
    return clock == QTimeZone(QTimeZone::utc()) ? instant.toUTC() : instant.toTimeZone(clock);
}

QDateTime getCurrentDateTimeInTimeZone(const QString& timeZoneId, bool daylightSavingTime) {
    return dateTimeInTimeZone(QDateTime::currentDateTimeUtc(), timeZoneId, daylightSavingTime);
}

QDateTime storedTimeInstant(const QString& text) {
    static const QRegularExpression grammar(
        QRegularExpression::anchoredPattern(QLatin1String(kStoredTimePattern)));
    const QRegularExpressionMatch match = grammar.match(text);
    if (!match.hasMatch()) return {};
    const auto number = [&match](int group) { return match.capturedRef(group).toInt(); };
    const QDate date(number(kYear), number(kMonth), number(kDay));
    if (!date.isValid()) return {};  // also the year 0, which the calendar lacks
    const QString milliseconds = match.captured(kFraction).mid(1, 3).leftJustified(3, QLatin1Char('0'));
    const QTime time(number(kHour), number(kMinute), number(kSecond), milliseconds.toInt());
    int offsetMinutes = 0;
    if (match.capturedLength(kSign) > 0) {
        const QStringRef offset = match.capturedRef(kOffset);  // "hh", "hhmm" or "hh:mm"
        offsetMinutes = offset.left(2).toInt() * 60 + (offset.size() > 2 ? offset.right(2).toInt() : 0);
        if (match.capturedRef(kSign) == QLatin1String("-")) offsetMinutes = -offsetMinutes;
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-60 * offsetMinutes);
}

QString utcIsoDateTime(const QDateTime& instant) {
    const QDateTime utc = instant.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    // A format string is parsed anew on every call; years before 1 keep its "-0001" form.
    if (date.year() < 1) return utc.toString("yyyy-MM-dd'T'HH:mm:ss+00:00");
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d+00:00", date.year(),
                                     date.month(), date.day(), time.hour(), time.minute(), time.second());
    return QString::fromLatin1(text, length);
}

QString toUtcIsoDateTime(const QString& isoDateTime) {
    if (const auto utc = writtenInUtc(isoDateTime)) return *utc;
    const QDateTime instant = storedTimeInstant(isoDateTime);
    return instant.isValid() ? utcIsoDateTime(instant) : QStringLiteral("Invalid datetime");
}

void setDisplayLocale(const QLocale& locale) {
    std::lock_guard<std::mutex> lock(displayLocaleMutex);
    chosenDisplayLocale() = locale;
}

QLocale displayLocale() {
    std::lock_guard<std::mutex> lock(displayLocaleMutex);
    return chosenDisplayLocale();
}

QString displayDate(const QDateTime& dateTime, std::int32_t dateFormat) {
    const auto written = [&dateTime](const char* format) {
        return displayLocale().toString(dateTime, QString::fromLatin1(format));
    };
    switch (dateFormat) {
    case 0: return written("dd.MM.yyyy");
    case 1: return written("MM.dd.yyyy");
    case 2: return written("MM/dd/yyyy");
    case 3: return written("dd MMM yyyy");
    default: return {};
    }
}

int timeFormatIndex(const int& hourFormat) { return hourFormat == 12 ? 0 : 1; }

std::string isoDateTimeToLocalString(const std::shared_ptr<DateTime::LocalDateTimeSettings>& settings) {
    if (!settings || settings->dateTime.empty() || settings->dateTime == "-") return "-";
    const QDateTime parsed = storedTimeInstant(QString::fromStdString(settings->dateTime));
    if (!parsed.isValid()) return "-";
    const QDateTime local =
        dateTimeInTimeZone(parsed, QString::fromStdString(settings->timeZone), settings->daylightSavingTime);

    QString date = displayDate(local, settings->dateFormat);
    if (settings->addSemicolonSeparator) date += ';';
    QString hour;
    QString minutes;
    QString marker;
    if (settings->timeFormat == 0) {
        const QStringList hourWords = local.toString("hh a").split(' ', Qt::SkipEmptyParts);
        hour = hourWords.value(0);
        marker = hourWords.value(1);
        minutes = local.toString("mm a").split(' ', Qt::SkipEmptyParts).value(0);
    } else {
        hour = local.toString("HH");
        minutes = local.toString("mm");
    }
    return (date + ' ' + hour + ':' + minutes + ' ' + marker).toStdString();
}

std::string getCurrentTimeString(const std::string& format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream text;
    text << std::put_time(&local, format.c_str());
    return text.str();
}

std::string formatIsoTimestampAsUtc(const std::string& timestamp) {
    const QDateTime parsed = storedTimeInstant(QString::fromStdString(timestamp));
    if (!parsed.isValid()) return "-";
    return parsed.toString("yyyy-MM-dd HH:mm:ss").toStdString() + " UTC";
}

bool isUtcClockText(const std::string& text) {
    static const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QString given = QString::fromStdString(text);
    const QDateTime parsed = QDateTime::fromString(given, format);
    return parsed.isValid() && parsed.toString(format) == given;
}

}  // namespace korvane::utils
