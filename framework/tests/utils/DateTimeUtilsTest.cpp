/*
 * Checks how stored and displayed times are read, converted and written, mostly through tables of
 * input and expected text. The fixture puts the process into the Berlin zone, so that a text
 * without an offset read as local time instead of UTC gives a wrong result. One test edits sample
 * texts character by character to hold the reader and the two stored-time patterns to the same
 * grammar. The display tests share a locale that stays set between calls, and the sleep test
 * replaces a signal handler for its duration.
 */
#include "utils/DateTimeUtils.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimeZone>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <thread>

using namespace korvane::utils;

namespace {

// Zone-less texts are UTC whatever the process's zone: every test of this file runs in one that is not.
class DateTimeUtilsTest : public testing::Test {
protected:
    // Runs once, before the first test of the suite. tzset makes the C library take over the new
    // TZ value, on which the local-time results depend.
    static void SetUpTestSuite() {
        setenv("TZ", "Europe/Berlin", 1);
        setenv("LC_ALL", "C", 1);  // English month names and am/pm texts
        tzset();
    }
};

// The cases pass texts ending in Z. Without it Qt::ISODate would read local time, which is Berlin
// here, and the instant would be off by one or two hours.
QDateTime utc(const char* text) { return QDateTime::fromString(text, Qt::ISODate).toUTC(); }

// The offset counts seconds east of UTC, so zones behind UTC have negative values: -14400 is four
// hours behind.
struct ZoneCase {
    const char* instantUtc;
    const char* zone;
    bool daylightSaving;
    const char* wallClock;  // "yyyy-MM-dd HH:mm"
    int offsetSeconds;
};

TEST_F(DateTimeUtilsTest, WallClockInTimeZoneAcrossOffsetsAndDaylightSavingChanges) {
    // With daylight saving switched off the zone keeps its standard offset all year: New York in
    // July shows 07:00 at -18000 instead of 08:00 at -14400. An empty or unknown zone name falls
    // back to UTC with offset 0.
    const ZoneCase cases[] = {
        {"2024-03-31T00:30:00Z", "Europe/Berlin", true, "2024-03-31 01:30", 3600},   // before the change
        {"2024-03-31T01:30:00Z", "Europe/Berlin", true, "2024-03-31 03:30", 7200},   // after it
        {"2024-03-31T01:30:00Z", "Europe/Berlin", false, "2024-03-31 02:30", 3600},  // standard time kept
        {"2024-03-31T00:30:00Z", "Europe/Berlin", false, "2024-03-31 01:30", 3600},
        {"2024-10-27T00:30:00Z", "Europe/Berlin", true, "2024-10-27 02:30", 7200},   // first 02:30
        {"2024-10-27T01:30:00Z", "Europe/Berlin", true, "2024-10-27 02:30", 3600},   // second 02:30
        {"2024-07-01T12:00:00Z", "America/New_York", true, "2024-07-01 08:00", -14400},
        {"2024-07-01T12:00:00Z", "America/New_York", false, "2024-07-01 07:00", -18000},
        {"2024-01-01T12:00:00Z", "America/New_York", false, "2024-01-01 07:00", -18000},
        {"2024-07-01T20:00:00Z", "Asia/Kolkata", false, "2024-07-02 01:30", 19800},
        {"2024-07-01T12:00:00Z", "", true, "2024-07-01 12:00", 0},
        {"2024-07-01T12:00:00Z", "No/Such_Zone", true, "2024-07-01 12:00", 0},
    };
    for (const ZoneCase& c : cases) {
        const QDateTime shown = dateTimeInTimeZone(utc(c.instantUtc), c.zone, c.daylightSaving);
        EXPECT_EQ(shown.toString("yyyy-MM-dd HH:mm").toStdString(), c.wallClock)
            << c.instantUtc << " " << c.zone << " " << c.daylightSaving;
        // The wall clock alone cannot tell the two 02:30 of the October night apart. Only the
        // offset can: 7200 for the first and 3600 for the second.
        EXPECT_EQ(shown.offsetFromUtc(), c.offsetSeconds) << c.instantUtc << " " << c.zone;
        // Conversion may change only the presentation, never the moment, so going back to UTC must
        // give the input again.
        EXPECT_EQ(shown.toUTC(), utc(c.instantUtc)) << "same instant";
    }
}

TEST_F(DateTimeUtilsTest, CurrentDateTimeInTimeZone) {
    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(getCurrentDateTimeInTimeZone("", true).timeSpec(), Qt::UTC);
    const QDateTime berlin = getCurrentDateTimeInTimeZone("Europe/Berlin", true);
    // The clock moves on between the two readings, hence a tolerance of two seconds in place of
    // equality.
    EXPECT_LE(std::abs(berlin.toUTC().secsTo(before)), 2);
    EXPECT_EQ(berlin.offsetFromUtc(), QTimeZone("Europe/Berlin").offsetFromUtc(before));
}

TEST_F(DateTimeUtilsTest, ToUtcIsoDateTimeConvertsWithTheWrittenOffset) {
    // The written offset is subtracted to reach UTC: 18:37 at +05:30 becomes 13:07. This can cross
    // a day and month border, as with 00:30 on 1 March at +01:00, which becomes 23:30 on 29
    // February of the leap year. Fractions of a second are dropped, and a text that cannot be read
    // gives "Invalid datetime".
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05T15:07:00+02:00", "2024-03-05T13:07:00+00:00"},
        {"2024-03-05T15:07:00+0200", "2024-03-05T13:07:00+00:00"},
        {"2024-03-05T08:07:00-05:00", "2024-03-05T13:07:00+00:00"},
        {"2024-03-05T18:37:00+05:30", "2024-03-05T13:07:00+00:00"},
        {"2024-03-05T13:07:00.123Z", "2024-03-05T13:07:00+00:00"},
        {"2024-03-05T13:07:00+00:00", "2024-03-05T13:07:00+00:00"},
        {"2024-03-01T00:30:00+01:00", "2024-02-29T23:30:00+00:00"},
        {"2024-03-05T14:07:00", "2024-03-05T14:07:00+00:00"},  // no offset: UTC, not the local winter time
        {"2024-07-05T15:07:00.250", "2024-07-05T15:07:00+00:00"},  // nor the summer time
        {"", "Invalid datetime"},
        {"yesterday", "Invalid datetime"},
        {"2024-13-01T00:00:00Z", "Invalid datetime"},
        // Texts already in UTC.
        {"2024-01-31T14:25:30Z", "2024-01-31T14:25:30+00:00"},
        {"2024-02-29T23:59:59Z", "2024-02-29T23:59:59+00:00"},
        {"2023-02-29T10:00:00Z", "Invalid datetime"},
        {"2024-01-31T14:60:00Z", "Invalid datetime"},
        {"2024-01-31T14:25:3xZ", "Invalid datetime"},
        {"0000-01-01T00:00:00Z", "Invalid datetime"},
        // Every text written reads again: at the calendar's ends, where UTC has no such text, the
        // text stays as written.
        {"0100-02-03T04:05:06.999Z", "0100-02-03T04:05:06+00:00"},
        {"0001-01-01T00:30:00+01:00", "0001-01-01T00:30:00+01:00"},
        {"9999-12-31T23:30:00-01:00", "9999-12-31T23:30:00-01:00"},
        {"9999-12-31T23:30:00+01:00", "9999-12-31T22:30:00+00:00"},
    };
    for (const auto& [input, expected] : cases) {
        const QString written = toUtcIsoDateTime(input);
        EXPECT_EQ(written.toStdString(), expected) << input;
        // The failure text is no stored time, so it is left out. Whatever else is written has to
        // be accepted by storedTimeInstant, including the texts kept unconverted at the calendar's
        // ends.
        if (written != "Invalid datetime") EXPECT_TRUE(storedTimeInstant(written).isValid()) << input;
    }
}

// What a stored text names, also for what an older release wrote and for what no writer writes.
TEST_F(DateTimeUtilsTest, StoredTimeInstantReadsTheGrammarAndNothingElse) {
    // An empty expectation means that the text is refused. Digits beyond milliseconds are cut, not
    // rounded: .1239 gives .123 and .999999 gives .999. Up to six fraction digits are read and a
    // seventh is refused. The offset +14:00 is accepted and +14:01 is not. The year limit holds
    // for the text and not for the instant, so the last second of 9999 at -12:00 lands in the year
    // 10000.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05 13:07:00", "2024-03-05 13:07:00.000"},
        {"2024-03-05T13:07:00", "2024-03-05 13:07:00.000"},  // an older release's text: UTC
        {"2024-03-31T02:30:00", "2024-03-31 02:30:00.000"},  // a local gap that night, not in UTC
        {"2024-03-05 13:07:00", "2024-03-05 13:07:00.000"},
        {"2024-03-05T13:07:00.1239", "2024-03-05 13:07:00.123"},
        {"2024-03-05T13:07:00.999999Z", "2024-03-05 13:07:00.999"},
        {"2024-03-05T13:07:00.5+01:00", "2024-03-05 12:07:00.500"},
        {"2024-03-05T14:07:00+0100", "2024-03-05 13:07:00.000"},
        {"2024-03-05T08:07:00-05", "2024-03-05 13:07:00.000"},
        {"2024-03-05T13:07:00-00:00", "2024-03-05 13:07:00.000"},
        {"2024-03-06T03:07:00+14:00", "2024-03-05 13:07:00.000"},
        {"2024-03-05T01:07:00-12:00", "2024-03-05 13:07:00.000"},
        {"2024-02-29 23:59:59", "2024-02-29 23:59:59.000"},
        {"9999-12-31T23:59:59-12:00", "10000-01-01 11:59:59.000"},
        {"0001-01-01 00:00:00", "0001-01-01 00:00:00.000"},
        // Refused: every other text, whatever Qt's own reader would make of it.
        {"", ""},
        {"yesterday", ""},
        {"2024-03-05", ""},
        {"2024-03-05T13:07", ""},
        {"2024-03-05T13:07:00+01:00Z", ""},
        {"2024-03-05T13:07:00Z+01:00", ""},
        {"2024-03-05T13:07:00+24:00", ""},
        {"2024-03-05T13:07:00+14:01", ""},
        {"2024-03-05T13:07:00+01:60", ""},
        {"2024-03-05T13:07:00+01:00:30", ""},
        {"2024-03-05T13:07:00junk", ""},
        {"2024-03-05T13:07:00Zjunk", ""},
        {"2024-03-05T13:07:00Z\n", ""},
        {"2024-03-05T13:07:00.", ""},
        {"2024-03-05T13:07:00,5", ""},
        {"2024-03-05T13:07:00.1234567", ""},  // finer than the database keeps
        {" 2024-03-05T13:07:00", ""},
        {"2024-03-05T24:00:00", ""},
        {"2024-03-05T23:59:60", ""},
        {"2023-02-29T00:00:00", ""},
        {"2024-04-31T00:00:00", ""},
        {"0000-01-01 00:00:00", ""},
        {"\u0662\u0660\u0662\u0664-03-05T13:07:00", ""},  // Arabic-Indic digits
    };
    for (const auto& [input, expected] : cases) {
        // Decoded as UTF-8 so that the Arabic-Indic digits arrive as digit characters. A reader
        // that took any Unicode digit would wrongly accept that row.
        const QDateTime instant = storedTimeInstant(QString::fromUtf8(input));
        // An invalid instant is turned into an empty string, which lets one comparison cover
        // accepted and refused texts.
        EXPECT_EQ(instant.isValid() ? instant.toString("yyyy-MM-dd HH:mm:ss.zzz").toStdString() : std::string(), expected)
            << input;
        EXPECT_TRUE(!instant.isValid() || instant.timeSpec() == Qt::UTC) << input;
    }
}

// The reader and the patterns the database checks accept the same texts: every text one edit away
// from a few of each form and of the calendar's edges (a character replaced by one of the
// grammar's, dropped or doubled). The early days' pattern takes those of them whose day is 01 to 28.
TEST_F(DateTimeUtilsTest, StoredTimeInstantAcceptsWhatThePatternMatches) {
    // Anchoring makes the pattern cover the whole text. Otherwise a valid time followed by junk
    // would count as a match while the reader refuses it.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(QLatin1String(kStoredTimePattern)));
    const QRegularExpression earlyDay(QRegularExpression::anchoredPattern(QLatin1String(kStoredEarlyDayPattern)));
    // Holds the characters of the grammar and an x, which stands for one outside it.
    const QString alphabet = QStringLiteral("0123456789-:T Z+.x");
    int accepted = 0;
    for (const char* seed : {"2024-02-29T13:07:09", "1999-12-31 23:59:59.5Z", "2024-03-05T13:07:00.250+14:00",
                             "2024-03-05T13:07:00-1359", "2024-03-05T13:07:00+05", "2024-03-05T13:07:00.123456Z", "2000-02-29 00:00:00",
                             "1900-02-28T00:00:00", "2023-04-30T00:00:00", "0004-02-29T00:00:00Z", "0400-02-29T00:00:00Z",
                             "0001-01-01T00:00:00"}) {
        const QString text = QString::fromLatin1(seed);
        QStringList variants{text};
        // Each position yields one variant with the character dropped, one with it doubled and 18
        // with it replaced. A seed of 19 characters therefore gives 1 + 19 * 20 = 381 texts, some
        // of them equal to the seed.
        for (int i = 0; i < text.size(); ++i) {
            // Each edit works on a fresh copy, because remove, insert and replace change the
            // string they are called on. Without the copy the edits would pile up and no longer be
            // one step from the seed.
            variants << QString(text).remove(i, 1) << QString(text).insert(i, text[i]);
            for (const QChar c : alphabet) variants << QString(text).replace(i, 1, c);
        }
        for (const QString& variant : variants) {
            const bool read = storedTimeInstant(variant).isValid();
            EXPECT_EQ(read, pattern.match(variant).hasMatch()) << variant.toStdString();
            // In an accepted text the day stands at positions 8 and 9, and two-digit days compare
            // as strings in the same order as numbers. The seed 2024-02-29T13:07:09 is thus read
            // but must not match the early days' pattern, while the variant with day 28 must match
            // both. For a refused text this pattern must refuse too.
            EXPECT_EQ(read && variant.mid(8, 2) <= QLatin1String("28"), earlyDay.match(variant).hasMatch())
                << variant.toStdString();
            accepted += read;
        }
    }
    // Reader and patterns would also agree if they refused everything. The count makes sure that
    // many variants were really accepted.
    EXPECT_GT(accepted, 100);
}

TEST_F(DateTimeUtilsTest, FormatIsoTimestampAsUtcConvertsWithTheWrittenOffset) {
    // Unlike toUtcIsoDateTime, this one does write an instant that UTC puts into the year 10000,
    // as it is meant for display and not for reading again. Unreadable texts, a bare date among
    // them, give "-".
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05T15:07:00+0200", "2024-03-05 13:07:00 UTC"},
        {"2024-03-05T13:07:00.5Z", "2024-03-05 13:07:00 UTC"},
        {"2024-12-31T23:30:00-01:00", "2025-01-01 00:30:00 UTC"},
        {"2024-03-05T14:07:00", "2024-03-05 14:07:00 UTC"},
        {"9999-12-31T23:59:59-12:00", "10000-01-01 11:59:59 UTC"},
        {"2024-03-05T14:07:00junk", "-"},
        {"", "-"},
        {"2024-03-05", "-"},
        {"05.03.2024 13:07", "-"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(formatIsoTimestampAsUtc(input), expected) << input;
    }
}

TEST_F(DateTimeUtilsTest, TimeFormatIndex) {
    // Only 12 selects index 0; other values, even 0 and -12, fall to index 1. These are the
    // timeFormat values of the display cases below, where 0 shows am or pm and 1 shows 24 hours.
    for (const auto& [hours, index] : {std::pair{12, 0}, {24, 1}, {0, 1}, {13, 1}, {-12, 1}}) {
        EXPECT_EQ(timeFormatIndex(hours), index) << hours;
    }
}

struct DisplayCase {
    const char* dateTime;
    const char* zone;
    bool daylightSaving;
    int dateFormat;
    int timeFormat;
    bool semicolon;
    const char* shown;
};

TEST_F(DateTimeUtilsTest, IsoDateTimeToLocalString) {
    // Date and time are joined by a space, or by a semicolon and a space. The 24-hour form keeps a
    // trailing space where am or pm would follow, and date format 4 leaves the date empty, so its
    // text starts with the separator: " 13:07 ". In the 12-hour form midnight counts as 12, so
    // 00:07 shows as 12:07 am.
    const DisplayCase cases[] = {
        {"", "UTC", true, 0, 1, false, "-"},
        {"-", "UTC", true, 0, 1, false, "-"},
        {"not a date", "UTC", true, 0, 1, false, "-"},
        {"2024-03-05T13:07:00Z", "UTC", true, 0, 1, false, "05.03.2024 13:07 "},
        {"2024-03-05T13:07:00Z", "UTC", true, 3, 0, true, "05 Mar 2024; 01:07 pm"},
        {"2024-03-05T13:07:00Z", "UTC", true, 1, 1, false, "03.05.2024 13:07 "},
        {"2024-03-05T13:07:00Z", "UTC", true, 2, 1, false, "03/05/2024 13:07 "},
        {"2024-03-05T13:07:00Z", "UTC", true, 4, 1, false, " 13:07 "},
        {"2024-03-05T00:07:00Z", "UTC", true, 0, 0, false, "05.03.2024 12:07 am"},
        {"2024-03-05T15:07:00+02:00", "UTC", true, 0, 1, false, "05.03.2024 13:07 "},
        {"2024-07-05T13:07:00+00:00", "Europe/Berlin", true, 0, 1, false, "05.07.2024 15:07 "},
        {"2024-07-05T13:07:00+00:00", "Europe/Berlin", false, 0, 1, false, "05.07.2024 14:07 "},
        {"2024-07-05T15:07:00+02:00", "Europe/Berlin", true, 0, 1, false, "05.07.2024 15:07 "},
        {"2024-03-05T23:30:00Z", "Asia/Tokyo", true, 0, 1, false, "06.03.2024 08:30 "},
        {"2024-03-05T14:07:00", "UTC", true, 0, 1, false, "05.03.2024 14:07 "},  // UTC, not local time
        {"2024-03-05T14:07:00", "Europe/Berlin", true, 0, 1, false, "05.03.2024 15:07 "},
        {"2024-03-05T14:07:00+01:00Z", "UTC", true, 0, 1, false, "-"},
    };
    for (const DisplayCase& c : cases) {
        // Every row gets its own settings object, so no field carries over from the row before.
        auto settings = std::make_shared<DateTime::LocalDateTimeSettings>();
        settings->dateTime = c.dateTime;
        settings->timeZone = c.zone;
        settings->daylightSavingTime = c.daylightSaving;
        settings->dateFormat = c.dateFormat;
        settings->timeFormat = c.timeFormat;
        settings->addSemicolonSeparator = c.semicolon;
        EXPECT_EQ(isoDateTimeToLocalString(settings), c.shown) << c.dateTime << " " << c.zone;
    }
}

struct LanguageCase {
    const char* language;
    const char* instantUtc;
    int dateFormat;
    const char* date;
};

// The month is named in the chosen language whatever the process's own locale; the figures of
// the other formats do not change with it.
TEST_F(DateTimeUtilsTest, DisplayDateFollowsTheChosenLanguage) {
    // German shortens December to "Dez." with a full stop but leaves "März" and "Mai" whole. The
    // name en_US_develop carries a suffix and must still give English months.
    const LanguageCase cases[] = {
        {"en_US", "2026-12-30T09:05:00Z", 3, "30 Dec 2026"}, {"de_DE", "2026-12-30T09:05:00Z", 3, "30 Dez. 2026"},
        {"en_US", "2026-03-02T09:05:00Z", 3, "02 Mar 2026"}, {"de_DE", "2026-03-02T09:05:00Z", 3, "02 März 2026"},
        {"de_DE", "2026-05-02T09:05:00Z", 3, "02 Mai 2026"}, {"en_US_develop", "2026-05-02T09:05:00Z", 3, "02 May 2026"},
        {"de_DE", "2026-12-30T09:05:00Z", 0, "30.12.2026"},  {"de_DE", "2026-12-30T09:05:00Z", 1, "12.30.2026"},
        {"de_DE", "2026-12-30T09:05:00Z", 2, "12/30/2026"},  {"de_DE", "2026-12-30T09:05:00Z", 4, ""},
    };
    for (const LanguageCase& c : cases) {
        // The locale stays in force for later calls, so it has to be set before each row is
        // formatted.
        setDisplayLocale(QLocale(QString::fromLatin1(c.language)));
        // The expected text holds an umlaut in UTF-8, which fromLatin1 would turn into two wrong
        // characters.
        EXPECT_EQ(displayDate(utc(c.instantUtc), c.dateFormat), QString::fromUtf8(c.date)) << c.language << " " << c.dateFormat;
    }
    auto settings = std::make_shared<DateTime::LocalDateTimeSettings>();
    settings->dateTime = "2026-12-30T09:05:00Z";
    settings->timeZone = "UTC";
    settings->dateFormat = 3;
    settings->timeFormat = 1;
    setDisplayLocale(QLocale(QStringLiteral("de_DE")));
    // The full display text takes its month name from the same locale as displayDate, although the
    // settings carry no language.
    EXPECT_EQ(isoDateTimeToLocalString(settings), "30 Dez. 2026 09:05 ");
    // Also leaves English in force for tests that run later in this process and expect English
    // month names.
    setDisplayLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(isoDateTimeToLocalString(settings), "30 Dec 2026 09:05 ");
}

TEST_F(DateTimeUtilsTest, CurrentTimeStringUsesLocalTime) {
    const std::string stamp = getCurrentTimeString("%Y-%m-%dT%H:%M:%S%z");
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d{4}$")
                    .match(QString::fromStdString(stamp))
                    .hasMatch())
        << stamp;
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(stamp), Qt::ISODate);
    EXPECT_LE(std::abs(parsed.secsTo(QDateTime::currentDateTime())), 2);
    // Two equal instants may be written with different offsets, so the check above would not
    // notice a stamp in UTC. This one does.
    EXPECT_EQ(parsed.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
}

// Does nothing, but having a handler matters: by default SIGUSR1 ends the process, while with a
// handler it only interrupts the sleep.
void ignoreSignal(int) {}

TEST_F(DateTimeUtilsTest, SleepRemainingSecondsSleepsOnlyWhatIsLeftAndSurvivesSignals) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    // Three seconds have passed of the one asked for, and the next call asks for none. Neither may
    // sleep, least of all for a negative remainder taken as a huge one.
    sleepRemainingSeconds(now - seconds(3), 1);
    sleepRemainingSeconds(now, 0);
    EXPECT_LT(steady_clock::now() - now, milliseconds(50));

    struct sigaction action {};
    action.sa_handler = ignoreSignal;  // no SA_RESTART: the sleep is interrupted
    struct sigaction previous {};
    sigaction(SIGUSR1, &action, &previous);
    // Taken here, on the thread that will sleep. Inside the lambda pthread_self would name the
    // interrupting thread.
    const pthread_t sleeper = pthread_self();
    std::thread interrupter([sleeper] {
        std::this_thread::sleep_for(milliseconds(100));
        pthread_kill(sleeper, SIGUSR1);
    });
    // Dated back by 600 ms, so 400 ms of the second remain. The signal comes after about 100 ms: a
    // sleep that ended there would give a total near 700 ms, and one that ignored the elapsed time
    // at least 1600 ms. Both fall outside the limits of 1000 and 1300 ms.
    const auto start = steady_clock::now() - milliseconds(600);
    sleepRemainingSeconds(start, 1);
    const auto total = steady_clock::now() - start;
    // Joined before the old handler comes back, since a signal sent after that could meet the
    // default action and end the process.
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_GE(total, milliseconds(1000));
    EXPECT_LT(total, milliseconds(1300));
}

}  // namespace
