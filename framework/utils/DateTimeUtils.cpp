#include "DateTimeUtils.h"

#include <QStringList>
#include <QTimeZone>

#include <mutex>

#include <algorithm>

#include <cstdio>
#include <ctime>
#include <iomanip>
#include <optional>
#include <sstream>
#include <thread>

namespace korvane::utils {

// Years from 0001; February 29 in the years divisible by 4 but not by 100, and by 400. A fraction
// holds at most kStoredFractionDigits digits. Both patterns share the year and the clock.
#define KORVANE_STORED_YEAR "(?:[1-9][0-9]{3}|0[1-9][0-9]{2}|00[1-9][0-9]|000[1-9])"
#define KORVANE_STORED_CLOCK                                                  \
    "[T ](?:[01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9](?:\\.[0-9]{1,6})?" \
    "(?:Z|[+-](?:(?:0[0-9]|1[0-3])(?::?[0-5][0-9])?|14(?::?00)?))?"
const char* const kStoredTimePattern =
    "(?:" KORVANE_STORED_YEAR "-"
    "(?:(?:0[13578]|1[02])-(?:0[1-9]|[12][0-9]|3[01])|(?:0[469]|11)-(?:0[1-9]|[12][0-9]|30)|02-(?:0[1-9]|1[0-9]|2[0-8]))"
    "|(?:[0-9]{2}(?:0[48]|[2468][048]|[13579][26])|(?:0[48]|[2468][048]|[13579][26])00)-02-29)" KORVANE_STORED_CLOCK;
const char* const kStoredEarlyDayPattern = KORVANE_STORED_YEAR "-(?:0[1-9]|1[0-2])-(?:0[1-9]|1[0-9]|2[0-8])" KORVANE_STORED_CLOCK;
#undef KORVANE_STORED_CLOCK
#undef KORVANE_STORED_YEAR

namespace {

// Reads a stored time text left to right by kStoredTimePattern's grammar, without a regular
// expression or a copy: exports read one per row. Every reader gives -1 (or nothing) for a text
// that does not follow the grammar there; only ASCII digits count.
struct StoredTimeCursor {
    const QString& text;
    int at = 0;

    bool atEnd() const { return at == text.size(); }
    bool skip(char16_t c) {
        if (at >= text.size() || text[at].unicode() != c) return false;
        ++at;
        return true;
    }
    int digit() const {
        const char16_t c = at < text.size() ? text[at].unicode() : u'\0';
        return c >= u'0' && c <= u'9' ? c - u'0' : -1;
    }
    int digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i, ++at) {
            const int d = digit();
            if (d < 0) return -1;
            value = value * 10 + d;
        }
        return value;
    }
    // Milliseconds of an optional ".digits" (digits after the third dropped), 0 without one; -1
    // for none or more than kStoredFractionDigits digits.
    int fraction() {
        if (!skip(u'.')) return 0;
        int value = 0;
        int count = 0;
        for (; digit() >= 0; ++at, ++count)
            if (count < 3) value = value * 10 + digit();
        if (count == 0 || count > kStoredFractionDigits) return -1;
        for (; count < 3; ++count) value *= 10;
        return value;
    }
    // Minutes east of UTC of an optional "Z", "+hh", "+hhmm" or "+hh:mm" (or "-") of at most 14
    // hours, 0 without one.
    std::optional<int> zone() {
        if (atEnd() || skip(u'Z')) return 0;
        const bool west = skip(u'-');
        if (!west && !skip(u'+')) return std::nullopt;
        const int hours = digits(2);
        int minutes = 0;
        if (hours >= 0 && !atEnd()) {
            skip(u':');
            minutes = digits(2);
        }
        if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59 || (hours == 14 && minutes != 0)) return std::nullopt;
        return (west ? -1 : 1) * (hours * 60 + minutes);
    }
};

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
    StoredTimeCursor cursor{text};
    const int year = cursor.digits(4);
    const bool dateRead = cursor.skip(u'-');
    const int month = cursor.digits(2);
    const bool monthRead = cursor.skip(u'-');
    const int day = cursor.digits(2);
    const bool separated = cursor.skip(u'T') || cursor.skip(u' ');
    const int hour = cursor.digits(2);
    const bool hourRead = cursor.skip(u':');
    const int minute = cursor.digits(2);
    const bool minuteRead = cursor.skip(u':');
    const int second = cursor.digits(2);
    if (!dateRead || !monthRead || !separated || !hourRead || !minuteRead) return {};
    if (std::min({year, month, day, hour, minute, second}) < 0 || hour > 23 || minute > 59 || second > 59) return {};
    const QDate date(year, month, day);
    if (!date.isValid()) return {};  // also the year 0, which the calendar lacks
    const int milliseconds = cursor.fraction();
    const std::optional<int> offsetMinutes = cursor.zone();
    if (milliseconds < 0 || !offsetMinutes || !cursor.atEnd()) return {};
    return QDateTime(date, QTime(hour, minute, second, milliseconds), Qt::UTC).addSecs(-60 * *offsetMinutes);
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
    if (!instant.isValid()) return QStringLiteral("Invalid datetime");
    // At the calendar's ends UTC falls outside the years a stored text holds: the text as written
    // names the instant then.
    const int year = instant.toUTC().date().year();
    return year < 1 || year > 9999 ? isoDateTime : utcIsoDateTime(instant);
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
