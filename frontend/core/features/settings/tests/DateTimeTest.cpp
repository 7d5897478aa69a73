/*
 * Drives the date-time controller against fake settings and clock services, and checks the zone
 * list functions and the audit trail's use of the configured zone. Most tests build a Clock, whose
 * controller reads the fakes during construction, then change a fake and call the controller again
 * to see what it shows, writes and audits. A change in a fake reaches the controller only through
 * a later read, so the order of fake changes and calls matters. Expected times start from the fake
 * clock's initial 2024-07-01 12:00 UTC, which is 14:00 in Berlin with daylight saving and 13:00
 * without. Asynchronous jobs are awaited with a signal spy and a timed retry that keeps the event
 * loop running.
 */
#include "DeviceSettingsTests.h"
#include "Fixture.h"

#include "frontend/core/features/audit_trail/AuditTrailController.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/features/settings/TimeZoneList.h"
#include "frontend/core/tests/ProcessZone.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

#include <array>

namespace audit = proto::korvane::ds::audittrail;
using korvane::frontend::settings::ZoneInfo;

namespace {

// A controller that has already read its settings and clock when the constructor returns. The
// members are destroyed in reverse order, so the controller goes before the user side and the
// fakes it was given.
struct Clock {
    explicit Clock(const char* zone = "Europe/Berlin", bool dst = true, const char* timeFormat = "24",
                   bool auditOn = true)
        : user(auditOn) {
        settings = std::make_shared<settingsfakes::SettingsClient>();
        dateTime = std::make_shared<settingsfakes::DateTimeClient>();
        // The clock fake gets a plain pointer to the settings fake, which this struct keeps alive
        // for both.
        dateTime->settings = settings.get();
        // The settings must be filled before the controller is made, because it reads them while
        // being built.
        settings->dateTime.set_timezone(zone);
        settings->dateTime.set_daylightsavingtime(dst);
        settings->dateTime.set_timeformat(timeFormat);
        settings->dateTime.set_dateformat("0");
        settings->dateTime.set_ntpenabled(true);
        controller = std::make_unique<DateTimeController>(nullptr, user.controller.get(), user.audit, settings, dateTime);
    }
    // Turns an entry's key and value list into a map for lookup by key. A repeated key keeps its
    // last value, and at() on a missing key throws, so tests of an absent detail use count().
    std::map<std::string, std::string> detailsOf(const audit::AuditTrail& entry) const {
        std::map<std::string, std::string> details;
        for (const auto& detail : entry.detailslist().detailskeyvaluelist()) details[detail.key()] = detail.value();
        return details;
    }
    UserSide user;
    std::shared_ptr<settingsfakes::SettingsClient> settings;
    std::shared_ptr<settingsfakes::DateTimeClient> dateTime;
    std::unique_ptr<DateTimeController> controller;
};

// Berlin, summer time on, 24 hours, read only when asked.
struct LaterClock {
    LaterClock() {
        dateTime->settings = settings.get();
        settings->dateTime.set_timezone("Europe/Berlin");
        settings->dateTime.set_daylightsavingtime(true);
        settings->dateTime.set_timeformat("24");
        settings->dateTime.set_dateformat("0");
    }
    UserSide user;
    std::shared_ptr<settingsfakes::SettingsClient> settings = std::make_shared<settingsfakes::SettingsClient>();
    std::shared_ptr<settingsfakes::DateTimeClient> dateTime = std::make_shared<settingsfakes::DateTimeClient>();
    DateTimeController controller{nullptr, user.controller.get(), user.audit, settings, dateTime,
                                  DateTimeController::FirstRead::Later};
};

// Makes a zone for the grouping tests without asking the platform. Each transition gets the same
// 3600 s daylight offset, so two zones built with equal times compare as having equal transitions.
ZoneInfo zone(const char* id, int offset, const char* name = "Some Time", std::vector<qint64> transitionsAt = {}) {
    ZoneInfo info;
    info.id = id;
    info.standardOffset = offset;
    info.displayName = QString::fromLatin1(name);
    for (qint64 at : transitionsAt) info.transitions.push_back({at, 3600});
    return info;
}

}  // namespace

// The same instant, 12:00 UTC, seen through different settings. With daylight saving off Berlin
// stays at UTC+1 even in July, hence 13. In 12-hour format 14 becomes "02" with "pm", while in
// 24-hour format the am/pm text is empty.
void DeviceSettingsTests::berlinClock_data() {
    QTest::addColumn<bool>("dst");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("ampm");
    QTest::addColumn<int>("offset");
    QTest::newRow("daylight saving on") << true << "24" << "Europe/Berlin" << "14" << "" << 7200;
    QTest::newRow("daylight saving off") << false << "24" << "Europe/Berlin" << "13" << "" << 3600;
    QTest::newRow("12-hour clock") << true << "12" << "UTC" << "12" << "pm" << 0;
    QTest::newRow("12-hour, Berlin") << true << "12" << "Europe/Berlin" << "02" << "pm" << 7200;
    QTest::newRow("unknown zone is UTC") << true << "24" << "Mars/Olympus" << "12" << "" << 0;
}

void DeviceSettingsTests::berlinClock() {
    QFETCH(bool, dst);
    QFETCH(QString, timeFormat);
    QFETCH(QString, zone);
    // The temporary byte arrays live until the end of this statement, long enough because the
    // settings messages store copies of the strings.
    Clock clock(zone.toLatin1().constData(), dst, timeFormat.toLatin1().constData());
    QTEST(clock.controller->hour(), "hour");
    QCOMPARE(clock.controller->minute(), QStringLiteral("00"));
    QTEST(clock.controller->ampm(), "ampm");
    QTEST(clock.controller->offsetInSecsFromUTC(), "offset");
    QCOMPARE(clock.controller->date(), QStringLiteral("01"));
    QCOMPARE(clock.controller->month(), QStringLiteral("07"));
    QCOMPARE(clock.controller->year(), QStringLiteral("2024"));
}

// Built to read later, the controller asks neither service and shows no clock until its first
// fetch, which fills every text at once; a language switch before it reads nothing, after it the
// clock again.
void DeviceSettingsTests::firstReadLeftForLater() {
    LaterClock clock;
    auto& settings = clock.settings;
    auto& dateTime = clock.dateTime;
    DateTimeController& controller = clock.controller;
    // Comes ahead of the first fetch on purpose: the zero counts below show that it asks neither
    // service.
    controller.onLanguageChanged();
    QCOMPARE(settings->count("GetDateTimeSettings"), 0);
    QCOMPARE(dateTime->count("GetClockTimeUTC") + dateTime->count("GetStatusOfConfiguredNTPServer"), 0);
    QVERIFY(!controller.isBackendDataFetched());
    for (const QString& text : {controller.hour(), controller.minute(), controller.date(), controller.year()})
        QVERIFY(text.isEmpty());

    // Created after the early language switch, so the single signal counted below belongs to the
    // fetch.
    QSignalSpy label(&controller, &DateTimeController::dateTimeLabelUpdate);
    QVERIFY(controller.fetchBackendData(true));
    QCOMPARE(settings->count("GetDateTimeSettings"), 1);
    QVERIFY(controller.isBackendDataFetched());
    QCOMPARE(label.count(), 1);
    QCOMPARE(controller.hour(), QStringLiteral("14"));
    QCOMPARE(controller.date(), QStringLiteral("01"));
    QCOMPARE(controller.year(), QStringLiteral("2024"));
    QCOMPARE(controller.dateFormateIndex(), 0);
    // The fetch may itself have read the clock, so the count so far is the baseline, and the
    // language switch has to raise it.
    const int clockReads = dateTime->count("GetClockTimeUTC");
    controller.onLanguageChanged();
    QVERIFY(dateTime->count("GetClockTimeUTC") > clockReads);
}

// Settings the backend does not answer are not the factory's: the clock shows nothing, also at the
// minute's tick, and once the backend answers it shows in the instrument's zone and format.
void DeviceSettingsTests::unansweredSettingsShowNoClockUntilAnswered() {
    LaterClock clock;
    auto& settings = clock.settings;
    DateTimeController& controller = clock.controller;
    settings->readOk = false;
    QVERIFY(!controller.fetchBackendData(true));
    // Takes the place of the minute's tick: a clock reading alone must not bring up a time while
    // the zone and format are unknown.
    controller.readDateTime();
    QVERIFY(!controller.isBackendDataFetched());
    QVERIFY(controller.hour().isEmpty());
    QVERIFY(controller.ampm().isEmpty());

    settings->readOk = true;
    // No fetch is called here; the controller has to ask again by itself. Three retry intervals
    // leave room for a slow run.
    QTRY_VERIFY_WITH_TIMEOUT(controller.isBackendDataFetched(), 3 * DateTimeController::kSettingsRetryMs);
    QCOMPARE(controller.timeZone(), QStringLiteral("Europe/Berlin"));
    QCOMPARE(controller.hour(), QStringLiteral("14"));
    QVERIFY(controller.ampm().isEmpty());
}

// A device clock before 2024 shows 1 January 2024 as its date but keeps its own time, so
// 2023-12-31 22:15 appears as 01.01.2024 22:15. The second half checks that one-digit entries are
// padded to two.
void DeviceSettingsTests::dateBefore2024AndPadding() {
    Clock clock("UTC");
    clock.dateTime->setClock("2023-12-31 22:15:00");
    clock.controller->readDateTime();
    QCOMPARE(clock.controller->date(), QStringLiteral("01"));
    QCOMPARE(clock.controller->month(), QStringLiteral("01"));
    QCOMPARE(clock.controller->year(), QStringLiteral("2024"));
    QCOMPARE(clock.controller->hour(), QStringLiteral("22"));
    QSignalSpy hours(clock.controller.get(), &DateTimeController::hourChanged);
    clock.controller->setHour(QStringLiteral("3"));
    clock.controller->setMinute(QStringLiteral("7"));
    QCOMPARE(clock.controller->hour(), QStringLiteral("03"));
    QCOMPARE(clock.controller->minute(), QStringLiteral("07"));
    // "3" was already stored as "03", so this sets an equal value and must not signal again; the
    // count stays at 1.
    clock.controller->setHour(QStringLiteral("03"));
    QCOMPARE(hours.count(), 1);
}

// The next reading is due at the next full minute: 45 s past leaves 15 s, so 15000 ms, and exactly
// on the minute leaves a whole one, 60000 ms.
void DeviceSettingsTests::minuteTimerAlignsToFullMinute() {
    Clock clock;
    clock.dateTime->setClock("2024-07-01 12:00:45");
    clock.controller->readDateTime();
    QCOMPARE(clock.controller->minuteTimer().interval(), 15000);
    QVERIFY(clock.controller->minuteTimer().isActive());
    clock.dateTime->setClock("2024-07-01 12:01:00");
    clock.controller->readDateTime();
    QCOMPARE(clock.controller->minuteTimer().interval(), 60000);
    // A clock that cannot be read keeps the last reading and is read again after 5 s.
    clock.dateTime->setClock("");
    // The values kept are those of the 12:01 reading, hence minute 01, and 14 for Berlin's summer
    // hour.
    clock.controller->readDateTime();
    QCOMPARE(clock.controller->hour(), QStringLiteral("14"));
    QCOMPARE(clock.controller->minute(), QStringLiteral("01"));
    QCOMPARE(clock.controller->year(), QStringLiteral("2024"));
    QCOMPARE(clock.controller->minuteTimer().interval(), 5000);
}

void DeviceSettingsTests::settingsChangedCarriesUtcInstant() {
    Clock clock("Europe/Berlin", true);
    // The spy starts after construction and misses the first reading's signals, so the clock is
    // read once more below.
    QSignalSpy changed(clock.controller.get(), &DateTimeController::dateTimeSettingsChanged);
    clock.controller->readDateTime();
    QVERIFY(changed.count() >= 1);
    // The clock's instant, not Berlin's 14:00 marked as UTC.
    QCOMPARE(changed.last().at(0).toString(), QStringLiteral("2024-07-01T12:00:00Z"));
}

// The entered time is 10:30 or 02:30 pm in Berlin. Standard time takes off one hour, giving 09:30
// UTC, and daylight saving two, giving 08:30; 02:30 pm is 14:30 and so 12:30 UTC.
void DeviceSettingsTests::setDateTimeSendsUtc_data() {
    QTest::addColumn<bool>("dst");
    QTest::addColumn<QString>("ampm");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("sent");
    QTest::newRow("standard time") << false << "" << "10" << "2024-07-01 09:30:00";
    QTest::newRow("daylight saving") << true << "" << "10" << "2024-07-01 08:30:00";
    QTest::newRow("12-hour pm") << true << "pm" << "02" << "2024-07-01 12:30:00";
}

void DeviceSettingsTests::setDateTimeSendsUtc() {
    QFETCH(bool, dst);
    QFETCH(QString, ampm);
    QFETCH(QString, hour);
    // The time format stays "24" in all rows, so in the pm row it is the am/pm text that turns 02
    // into 14.
    Clock clock("Europe/Berlin", dst);
    clock.controller->setYear(QStringLiteral("2024"));
    clock.controller->setMonth(QStringLiteral("07"));
    clock.controller->setDate(QStringLiteral("01"));
    clock.controller->setHour(hour);
    clock.controller->setMinute(QStringLiteral("30"));
    clock.controller->setSec(QStringLiteral("00"));
    clock.controller->setAmpm(ampm);
    // With false the entered hour, minute and second are sent; with true, as in
    // dateEditKeepsDeviceTime(), just the date is taken from the entries. The setters before it
    // only prepare the values.
    QVERIFY(clock.controller->setDateTime(false));
    QFETCH(QString, sent);
    QCOMPARE(QString::fromStdString(clock.dateTime->clockWrites.back()), sent);
    const auto entries = clock.user.audit->all();
    // Exactly one entry also shows that building the controller and filling its fields record
    // nothing.
    QCOMPARE(int(entries.size()), 1);
    QCOMPARE(entries.back().event(), audit::kDateTimeValueUpdated);

    // A refused clock write is reported to the caller and adds no audit entry, so the count
    // remains 1.
    clock.dateTime->setClockOk = false;
    QVERIFY(!clock.controller->setDateTime(false));
    QCOMPARE(int(clock.user.audit->all().size()), 1);
}

// The clock is moved after the controller's first reading and readDateTime() is not called, so the
// 12:34:56 written can only come from a newer reading of the device. The entered date goes with
// that time, and its seconds survive.
void DeviceSettingsTests::dateEditKeepsDeviceTime() {
    Clock clock("Europe/Berlin", true);
    clock.dateTime->setClock("2024-07-01 12:34:56");
    clock.controller->setDate(QStringLiteral("15"));
    clock.controller->setMonth(QStringLiteral("08"));
    clock.controller->setYear(QStringLiteral("2025"));
    QVERIFY(clock.controller->setDateTime(true));
    QCOMPARE(clock.dateTime->clockWrites.back(), std::string("2025-08-15 12:34:56"));
}

// Switching daylight saving off leaves the instant alone and moves the shown time, so the audit
// entry has 14:00 as old and 13:00 as new. The setting is written whether or not auditing is on;
// without auditing just the entry is missing.
void DeviceSettingsTests::dstSwitchAudit() {
    for (bool auditOn : {true, false}) {
        Clock clock("Europe/Berlin", true, "24", auditOn);
        clock.controller->setDST(false);
        QVERIFY(!clock.controller->dstStatus());
        QCOMPARE(clock.settings->dateTimeWrites.back().daylightsavingtime(), false);
        // The write must name the signed-in user, also when no audit entry is made.
        QCOMPARE(clock.settings->dateTimeWrites.back().header().createdbyuseruuid(),
                 clock.user.controller->currentUserUuid().toStdString());
        const auto entries = clock.user.audit->all();
        if (!auditOn) {
            QVERIFY(entries.empty());
            continue;
        }
        QCOMPARE(int(entries.size()), 1);
        QCOMPARE(entries[0].event(), audit::kDateTimeSettingsUpdated);
        const auto details = clock.detailsOf(entries[0]);
        QCOMPARE(details.at("Old Date and Time"), std::string("24-07-01, 14:00"));
        QCOMPARE(details.at("New Date and Time"), std::string("24-07-01, 13:00"));
        QCOMPARE(details.at("Comment"), std::string("-"));
    }
    // A refused write shows the stored value again and records nothing.
    Clock refused("Europe/Berlin", true);
    refused.settings->writeOk = false;
    refused.controller->setDST(false);
    QVERIFY(refused.controller->dstStatus());
    QVERIFY(refused.user.audit->all().empty());
}

// Empty formats fall back to date index 2 and time index 0. A numeric date format becomes the
// index itself, while the time formats "24" and "36" both give index 1.
void DeviceSettingsTests::fetchReadsFormats_data() {
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<int>("dateIndex");
    QTest::addColumn<int>("timeIndex");
    QTest::newRow("empty") << "" << "" << 2 << 0;
    QTest::newRow("24 hours") << "1" << "24" << 1 << 1;
    QTest::newRow("other number") << "3" << "36" << 3 << 1;
    // Neither index moves: 0 and 1 come from the "0" and "24" the Clock started with, so the "12"
    // beside the unreadable date format is not taken over either.
    QTest::newRow("date format no number keeps the shown ones") << "x" << "12" << 0 << 1;
}

void DeviceSettingsTests::fetchReadsFormats() {
    QFETCH(QString, dateFormat);
    QFETCH(QString, timeFormat);
    // Starts with valid formats so that there are shown indices to keep, then the fakes change and
    // are fetched again.
    Clock clock;
    clock.settings->dateTime.set_dateformat(dateFormat.toStdString());
    clock.settings->dateTime.set_timeformat(timeFormat.toStdString());
    QVERIFY(clock.controller->fetchBackendData(true));
    QTEST(clock.controller->dateFormateIndex(), "dateIndex");
    QTEST(clock.controller->timeFormatIndex(), "timeIndex");

    // A format read back that is no number keeps the index shown.
    clock.controller->setDateFormateIndex(1);
    // The write is refused so that the "x" set next is what the controller reads back.
    clock.settings->writeOk = false;
    clock.settings->dateTime.set_dateformat("x");
    clock.controller->updateDateFormat();
    QCOMPARE(clock.controller->dateFormateIndex(), 1);
}

// The controller's flag runs opposite to the service's: true means manual time and is sent as
// ntpstatus false. A second request while the first is running is dropped, not queued, so the
// service sees one call.
void DeviceSettingsTests::ntpSwitchOneJobAndFlipBack() {
    Clock clock;
    QSignalSpy done(clock.controller.get(), &DateTimeController::ntpServerStatusCompleted);
    clock.controller->ntpServerOnOffAsync(true);
    // The busy state is set before the call returns; otherwise the second request could slip in
    // ahead of the job's start.
    QVERIFY(clock.controller->busy());
    clock.controller->ntpServerOnOffAsync(true);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
    QCOMPARE(clock.dateTime->count("EnableDisableNtpServer"), 1);
    QCOMPARE(clock.dateTime->switches[0].ntpstatus(), false);
    QVERIFY(clock.controller->ntpStatus());
    QVERIFY(!clock.controller->busy());
    QCOMPARE(clock.user.audit->all().back().event(), audit::kDateTimeSettingsUpdated);

    // Refused: the switch shows the stored state again and the entry records the failure.
    clock.dateTime->ntpSwitchOk = false;
    // Asks for network time again. As the service refuses, the flag stays at true, the manual
    // state stored by the first switch.
    clock.controller->ntpServerOnOffAsync(false);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 10000);
    QCOMPARE(done.last().at(0).toBool(), false);
    QVERIFY(clock.controller->ntpStatus());
    const auto last = clock.user.audit->all().back();
    QCOMPARE(last.event(), audit::kDateTimeError);
    QCOMPARE(clock.detailsOf(last).at("Comment"), std::string("NTP Server Status update failed"));
}

// The second argument decides whether the server is checked first. With true, an unreachable
// server ends in false and an error entry; with false, the address is stored although the server
// still does not answer.
void DeviceSettingsTests::ntpAddressCheckAndApplyAnyway() {
    Clock clock;
    QSignalSpy wait(clock.controller.get(), &DateTimeController::ntpServerNameUpdatewait);
    clock.dateTime->ntpServerOk = false;
    clock.controller->updateNTPServerAsync(QStringLiteral("192.0.2.1"), true);
    QTRY_COMPARE_WITH_TIMEOUT(wait.count(), 1, 10000);
    QCOMPARE(wait.last().at(0).toBool(), false);
    QCOMPARE(clock.user.audit->all().back().event(), audit::kDateTimeError);

    // The server fake still refuses, so success here shows that the check was skipped.
    clock.controller->updateNTPServerAsync(QStringLiteral("192.0.2.1"), false);
    QTRY_COMPARE_WITH_TIMEOUT(wait.count(), 2, 10000);
    QCOMPARE(wait.last().at(0).toBool(), true);
    QCOMPARE(clock.controller->ntpServerName(), QStringLiteral("192.0.2.1"));
    QCOMPARE(clock.settings->dateTimeWrites.back().ntpserveraddress(), std::string("192.0.2.1"));

    // "Apply anyway" whose write fails answers the failure.
    clock.settings->writeOk = false;
    clock.controller->updateNTPServerAsync(QStringLiteral("198.51.100.7"), false);
    QTRY_COMPARE_WITH_TIMEOUT(wait.count(), 3, 10000);
    QCOMPARE(wait.last().at(0).toBool(), false);
    // The failed write leaves the address applied before, so the shown name keeps matching the
    // stored one.
    QCOMPARE(clock.controller->ntpServerName(), QStringLiteral("192.0.2.1"));
}

// A synchronisation time is recorded once: the first poll finds a new one and audits it, and the
// second sees the same text and adds nothing. An empty time means there is nothing to record.
void DeviceSettingsTests::ntpPollAuditsNewSynchronisation() {
    Clock clock;
    // False stands for network time, the state in which updateDateTime() polls the server.
    clock.controller->setNtpStatus(false);
    clock.dateTime->lastSynch = "2024-07-01 11:59:00";
    clock.controller->updateDateTime();
    clock.controller->updateDateTime();
    auto entries = clock.user.audit->all();
    QCOMPARE(int(entries.size()), 1);
    QCOMPARE(entries[0].event(), audit::kDateTimeValueUpdated);
    const auto details = clock.detailsOf(entries[0]);
    QCOMPARE(details.at("Comment"), std::string("NTP time syncronisation"));
    // The entry carries no old time, unlike the entries for a changed setting.
    QCOMPARE(details.count("Old Date and Time"), std::size_t(0));
    clock.dateTime->lastSynch = "";
    clock.controller->updateDateTime();
    QCOMPARE(int(clock.user.audit->all().size()), 1);

    // Manual time: no poll at the minute tick.
    const int polls = clock.dateTime->count("GetStatusOfConfiguredNTPServer");
    clock.controller->setNtpStatus(true);
    // A new synchronisation time is set so that there would be something to find, yet the number
    // of polls must not change.
    clock.dateTime->lastSynch = "2024-07-01 12:05:00";
    clock.controller->updateDateTime();
    QCOMPARE(clock.dateTime->count("GetStatusOfConfiguredNTPServer"), polls);
}

// The text ends with the am/pm part after a space, so 24-hour results keep a trailing blank. A
// missing time, "-" or empty, shows a dash, while text that cannot be parsed leaves all parts
// empty and only the separators, " :: ".
void DeviceSettingsTests::isoToLocalText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dst");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<bool>("withDate");
    QTest::addColumn<bool>("force24h");
    QTest::addColumn<QString>("shown");
    QTest::newRow("dash") << "-" << true << "24" << true << false << "-";
    QTest::newRow("empty") << "" << true << "24" << true << false << "-";
    QTest::newRow("with date") << "2024-07-01T12:00:00Z" << true << "24" << true << false << "01.07.2024 14:00:00 ";
    QTest::newRow("time only") << "2024-07-01T12:00:00Z" << true << "24" << false << false << "14:00:00 ";
    QTest::newRow("standard time") << "2024-07-01T12:00:00Z" << false << "24" << false << false << "13:00:00 ";
    QTest::newRow("12 hours") << "2024-07-01T12:00:00Z" << true << "12" << false << false << "02:00:00 pm";
    QTest::newRow("forced 24") << "2024-07-01T12:00:00Z" << true << "12" << false << true << "14:00:00 ";
    // 14:00 at +02:00 is 12:00 UTC, so Berlin shows 14:00 again; the offset in the text is
    // applied, not ignored.
    QTest::newRow("explicit offset") << "2024-07-01T14:00:00+02:00" << true << "24" << false << false << "14:00:00 ";
    QTest::newRow("no offset is UTC") << "2024-07-01T12:00:00" << true << "24" << false << false << "14:00:00 ";
    QTest::newRow("not a time") << "yesterday" << true << "24" << true << false << " :: ";
}

void DeviceSettingsTests::isoToLocalText() {
    QFETCH(QString, text);
    QFETCH(bool, dst);
    QFETCH(QString, timeFormat);
    Clock clock("Europe/Berlin", dst, timeFormat.toLatin1().constData());
    QFETCH(bool, withDate);
    QFETCH(bool, force24h);
    QTEST(clock.controller->isoDateTimeToLocalTime(text, withDate, force24h), "shown");
}

void DeviceSettingsTests::lastLoginText() {
    // The shared formatter takes the zone and formats the clock read last.
    Clock clock("Europe/Berlin", true, "24");
    clock.settings->dateTime.set_dateformat("2");
    clock.controller->fetchBackendData(true);
    // The second argument puts a semicolon between date and time; without it there is just a
    // space. Date format "2" writes the month first.
    QCOMPARE(clock.controller->lastloginDateTimeIsoToLocal("2024-07-01T12:00:00Z", true), QString("07/01/2024; 14:00 "));
    QCOMPARE(clock.controller->lastloginDateTimeIsoToLocal("2024-07-01T12:00:00Z"), QString("07/01/2024 14:00 "));
    QCOMPARE(clock.controller->lastloginDateTimeIsoToLocal("-"), QString("-"));
    QCOMPARE(clock.controller->lastloginDateTimeIsoToLocal(""), QString("-"));
    clock.settings->dateTime.set_daylightsavingtime(false);
    clock.settings->dateTime.set_timeformat("12");
    // Without this fetch the formatter would still use summer time and 24 hours. After it, 12:00
    // UTC is 13:00 in Berlin, shown as 01:00 pm.
    clock.controller->fetchBackendData(true);
    QCOMPARE(clock.controller->lastloginDateTimeIsoToLocal("2024-07-01T12:00:00Z"), QString("07/01/2024 01:00 pm"));
}

// Checks the zone helpers one by one and then the whole way from zones to sorted labels, on
// made-up zones so that the result does not depend on the platform's data.
void DeviceSettingsTests::zoneLabelsAndGroups() {
    using namespace korvane::frontend::settings;
    QCOMPARE(utcOffsetLabel(19800), QStringLiteral("UTC+05:30"));
    QCOMPARE(utcOffsetLabel(-12600), QStringLiteral("UTC-03:30"));
    QCOMPARE(utcOffsetLabel(-9000), QStringLiteral("UTC-02:30"));
    QCOMPARE(utcOffsetLabel(20700), QStringLiteral("UTC+05:45"));
    QCOMPARE(utcOffsetLabel(0), QStringLiteral("UTC+00:00"));
    QCOMPARE(cityOfZone(QStringLiteral("America/Argentina/Buenos_Aires")), QStringLiteral("Buenos Aires"));
    QCOMPARE(regionOfZone(QStringLiteral("America/Argentina/Buenos_Aires")), QStringLiteral("America/Argentina"));
    // Region and city: before and after the last "/", on the identifier's first line only.
    const std::vector<std::array<const char*, 3>> splits{{"UTC", "Unknown region", "Unknown city"},
                                                         {"Etc/", "Etc", ""},
                                                         {"/Lima", "", "Lima"},
                                                         {"Bad\nZone/Lima", "Unknown region", "Lima"}};
    // A "/" at either end leaves an empty part rather than the unknown text. The identifier with a
    // line break is not plain text, so it takes the regular expressions: the region must start on
    // the first line, but the city may be found on the second.
    for (const auto& split : splits) {
        const QString id = QString::fromLatin1(split[0]);
        QCOMPARE(regionOfZone(id), QString::fromLatin1(split[1]));
        QCOMPARE(cityOfZone(id), QString::fromLatin1(split[2]));
    }

    // Sharing these two times makes the four European zones alike. St Johns has them as well but
    // differs in offset and region, and so gets its own entry.
    const std::vector<qint64> summer{1679792400000, 1698541200000};
    const std::vector<ZoneInfo> zones{
        zone("UTC", 0, "UTC"),  // plain UTC without a city: a group without a label
        zone("Etc/UTC", 0, "UTC"),
        zone("Europe/Berlin", 3600, "Central European Standard Time", summer),
        zone("Europe/Paris", 3600, "Central European Standard Time", summer),
        zone("Europe/Rome", 3600, "Central European Standard Time", summer),
        zone("Europe/Madrid", 3600, "Central European Standard Time", summer),  // a fourth: new entry
        zone("Africa/Lagos", 3600, "West Africa Standard Time"),                // another region
        zone("Asia/Kolkata", 19800, "India Standard Time"),
        zone("America/St_Johns", -12600, "Newfoundland Standard Time", summer),
        zone("Nowhere", 3600, "Something"),  // no city, not UTC: left out
        zone("Long/Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", -7200),
        zone("Long/Bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", -7200),
        zone("Long/Cccc", -7200),
    };
    const ZoneLabels list = groupAndLabelZones(zones);
    // In sorted order: offsets rise from -03:30 to +05:30, and UTC comes last although its offset
    // is 0. In the -02:00 group the two long names together pass 80 characters, so Cccc is left
    // out of the label.
    const QStringList expected{
        "UTC-03:30(St Johns)",
        "UTC-02:00(Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa, Bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb)",
        "UTC+01:00(Berlin, Paris, Rome)",
        "UTC+01:00(Madrid)",
        "UTC+01:00(Lagos)",
        "UTC+05:30(Kolkata)",
        "UTC+00:00(UTC)",
    };
    // Equal keys keep no defined order: compare the +01:00 entries as a set.
    QCOMPARE(list.labels.size(), expected.size());
    QCOMPARE(list.labels.first(), expected.first());
    QCOMPARE(list.labels.at(1), expected.at(1));
    QCOMPARE(QSet<QString>(list.labels.begin() + 2, list.labels.begin() + 5),
             QSet<QString>(expected.begin() + 2, expected.begin() + 5));
    QCOMPARE(list.labels.at(5), expected.at(5));
    QCOMPARE(list.labels.last(), expected.last());
    // The zone "UTC" has no city and therefore no label, so the last entry selects Etc/UTC.
    QCOMPARE(list.zones.back(), QByteArray("Etc/UTC"));
    // Looked up by text because the place among the three +01:00 entries is not fixed.
    const int berlin = static_cast<int>(list.labels.indexOf(expected.at(2)));
    QCOMPARE(list.zones.at(static_cast<std::size_t>(berlin)), QByteArray("Europe/Berlin"));
}

// Uses the platform's real zones, so it checks relations between list, choice and written setting
// instead of exact labels.
void DeviceSettingsTests::zoneChoiceWritesFirstZone() {
    Clock clock("Asia/Kolkata", true);
    clock.controller->buildTimeZoneList();
    const QStringList labels = clock.controller->timeZoneList();
    QVERIFY(labels.size() > 50);
    QVERIFY(labels.last().startsWith(QLatin1String("UTC")));
    // A later list, with the zones' names kept from the first, is the same.
    Clock later;
    later.controller->buildTimeZoneList();
    QCOMPARE(later.controller->timeZoneList(), labels);

    const int berlin = static_cast<int>(std::find_if(labels.begin(), labels.end(), [](const QString& label) {
                                            return label.contains(QLatin1String("Berlin"));
                                        }) - labels.begin());
    // A search that finds nothing ends at the list's size, which would be out of range for the
    // access below.
    QVERIFY(berlin < labels.size());
    // The controller is given the label, not a zone id; updateTimeZone() has to translate it into
    // the first zone of that group.
    clock.controller->setTimeZone(labels.at(berlin));
    clock.controller->updateTimeZone();
    const std::string written = clock.settings->dateTimeWrites.back().timezone();
    // The label's group may start with another city than Berlin, so the id need only be a valid
    // zone that the controller then reports as its own.
    QVERIFY(QTimeZone(QByteArray::fromStdString(written)).isValid());
    QCOMPARE(clock.controller->timeZone(), QString::fromStdString(written));
    QCOMPARE(clock.controller->currrentTimeZoneIndex(), berlin);
    // The "before" time is the stored zone's (Kolkata 17:30), not UTC's.
    const auto details = clock.detailsOf(clock.user.audit->all().back());
    // 12:00 UTC plus Kolkata's 5:30 gives 17:30.
    QCOMPARE(details.at("Old Date and Time"), std::string("24-07-01, 17:30"));

    clock.controller->setTimeZone(QStringLiteral("no such label"));
    const int writes = clock.settings->count("UpdateDateTimeSettings");
    // A label outside the list has no zone to write, so the number of settings writes stays the
    // same.
    clock.controller->updateTimeZone();
    QCOMPARE(clock.settings->count("UpdateDateTimeSettings"), writes);
}

// The audit trail handed the date-time controller: its day range and its rows' times follow the
// configured zone and daylight saving.
void DeviceSettingsTests::auditTrailTimesInConfiguredZone() {
    // One daylight saving setting with the day range the filter should send and the text each row
    // should show.
    struct Case {
        bool dst;
        const char* from;
        const char* to;
        const char* shown;
    };
    // One instant as the backend writes it in each process zone, with Z, and as an earlier
    // release kept it (UTC without an offset).
    const char* const stamps[] = {"2024-07-01T14:00:00+0200", "2024-07-01T08:00:00-0400",
                                  "2024-07-01T12:00:00.000+00:00", "2024-07-01T12:00:00Z", "2024-07-01T12:00:00"};
    for (const char* processZone : {"Europe/Berlin", "America/New_York"}) {
        // Lasts for one pass of the loop. The expected values are the same for both process zones,
        // so a conversion through the process's local time would fail in New York.
        const korvane::testing::ProcessZone process(processZone);
        // 1 July in Berlin starts at 22:00 UTC the day before with daylight saving and at 23:00
        // without. The range ends one second before the next day starts, at 21:59:59 or 22:59:59.
        for (const Case& item : {Case{true, "2024-06-30T22:00:00+0000", "2024-07-01T21:59:59+0000", "01.07.2024 14:00:00 "},
                                 Case{false, "2024-06-30T23:00:00+0000", "2024-07-01T22:59:59+0000", "01.07.2024 13:00:00 "}}) {
            Clock clock("Europe/Berlin", item.dst);
            auto trail = std::make_shared<fakes::AuditTrailClient>();
            int id = 0;
            // All five stamps are 12:00 UTC, for example 08:00 at -0400, so their rows must show
            // the same time.
            for (const char* stamp : stamps) {
                audit::AuditTrail entry;
                entry.set_log_id(std::to_string(++id));
                entry.set_ts_at(stamp);
                entry.set_user_name("admin1");
                entry.set_event(audit::kUserLogin);
                trail->store(entry);
            }
            AuditTrailController controller(nullptr, clock.controller.get(), trail, clock.user.controller.get(),
                                            clock.settings);
            // Day and month come without leading zeros, and equal start and end dates mean one
            // whole day.
            controller.filterListByDate({{"startDate", "1.7.2024"}, {"endDate", "1.7.2024"}});
            QCOMPARE(trail->filters.back().datafrom(), std::string(item.from));
            QCOMPARE(trail->filters.back().datato(), std::string(item.to));
            // Without this an empty result would pass the loop below unnoticed; it also shows that
            // no stamp was dropped as unreadable.
            QCOMPARE(controller.results()->adapters().size(), std::size(stamps));
            for (const auto& row : controller.results()->adapters())
                QVERIFY2(row->date() == QString::fromLatin1(item.shown),
                         qPrintable(QStringLiteral("%1 in %2: %3").arg(row->id(), processZone, row->date())));
        }
    }
}
