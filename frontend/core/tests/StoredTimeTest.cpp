/*
 * Checks that stored time texts are written in UTC and read back as the same instant, whatever
 * zone the process runs in. The cases are repeated with the process zone switched, so a hidden use
 * of local time shows up as a shifted result.
 */
#include "frontend/core/services/StoredTime.h"
#include "frontend/core/tests/ProcessZone.h"

#include <QtTest>

using namespace korvane::frontend;
using korvane::testing::ProcessZone;

namespace {

// One zone without offset, one east and one west of UTC, so an error in either direction is seen.
const QList<QByteArray> kProcessZones{"UTC", "Europe/Berlin", "America/New_York"};

}  // namespace

class StoredTimeTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever the process's zone, a stored text names the instant in UTC.
    void writtenInUtc() {
        const QDateTime instant = QDateTime::fromString("2027-01-03T11:57:12.345Z", Qt::ISODateWithMs);
        for (const QByteArray& zone : kProcessZones) {
            ProcessZone process(zone);
            // The fraction is dropped: 12.345 seconds become 12. The input is converted to local
            // time first, so its clock reading differs between zones.
            QCOMPARE(storedTimeText(instant.toLocalTime()), QStringLiteral("2027-01-03T11:57:12Z"));
            QCOMPARE(storedTimeTextWithMs(instant.toLocalTime()), QStringLiteral("2027-01-03T11:57:12.345Z"));
            const QDateTime now = storedTimeInstant(storedTimeNow());
            // The tolerance covers the lost fraction and the time between the two clock readings.
            QVERIFY2(qAbs(now.secsTo(QDateTime::currentDateTimeUtc())) <= 2, zone.constData());
            QVERIFY(storedTimeNow().endsWith(QLatin1Char('Z')));
        }
    }

    void readsItsInstant_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("utc");
        QTest::newRow("backend, offset without colon") << "2027-01-03T12:56:43+0100" << "2027-01-03T11:56:43+00:00";
        QTest::newRow("offset with colon, west") << "2027-01-03T06:56:43-05:00" << "2027-01-03T11:56:43+00:00";
        QTest::newRow("Z with milliseconds") << "2027-01-03T11:56:43.500Z" << "2027-01-03T11:56:43+00:00";
        QTest::newRow("earlier release: no offset is UTC") << "2027-01-03T11:56:43" << "2027-01-03T11:56:43+00:00";
        QTest::newRow("no offset, milliseconds") << "2027-01-03T11:56:43.250" << "2027-01-03T11:56:43+00:00";
        // 02:30 does not exist on a Berlin clock that night; as UTC it does.
        QTest::newRow("no offset, in a local gap") << "2024-03-31T02:30:00" << "2024-03-31T02:30:00+00:00";
        // Twelve hours are added to 23:59:59, which gives 11:59:59 on the next day and a
        // five-digit year.
        QTest::newRow("late offset into the next year") << "9999-12-31T23:59:59-12:00" << "10000-01-01T11:59:59+00:00";
        QTest::newRow("offset then Z") << "2027-01-03T12:56:43+01:00Z" << "";
        QTest::newRow("offset of 24 hours") << "2027-01-03T11:56:43+24:00" << "";
        QTest::newRow("offset with seconds") << "2027-01-03T12:56:43+01:00:30" << "";
        QTest::newRow("trailing junk") << "2027-01-03T11:56:43 junk" << "";
        QTest::newRow("not a time") << "yesterday" << "";
        QTest::newRow("empty") << "" << "";
    }
    void readsItsInstant() {
        QFETCH(QString, stored);
        QFETCH(QString, utc);
        for (const QByteArray& zone : kProcessZones) {
            ProcessZone process(zone);
            const QDateTime instant = storedTimeInstant(stored);
            // An invalid instant becomes an empty string, so rows with an empty second column
            // expect the text to be rejected.
            QCOMPARE(instant.isValid() ? korvane::utils::utcIsoDateTime(instant) : QString(), utc);
        }
    }
};

QTEST_GUILESS_MAIN(StoredTimeTest)
#include "StoredTimeTest.moc"
