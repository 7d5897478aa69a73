// The audit trail's list on a stack whose processes run east of UTC (Europe/Berlin, as on a
// desktop in Germany), in German: an entry the backend stamps with its process's offset shows
// the stamp's instant on the clock of the zone setting. The real korvane-panelui under a private X
// server beside korvane-ledgerd with the trail on, read back from the screen by tesseract.
#include "TrailOnStack.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "utils/DateTimeUtils.h"

#include <QtTest>

#include <ctime>

namespace {

namespace at = proto::korvane::ds::audittrail;
const char* const kPassword = "secret-1";
const char* const kItem = "Zeitstempel";
const QPoint kHome(47, 576), kSystemTile(471, 113), kAuditTrailTile(870, 130);
const QRect kRows(0, 56, 1024, 440);

}  // namespace

class StoredTimesE2eTest : public QObject {
    Q_OBJECT

    korvane::frontend::test::PaneluiOnStack stack{QStringLiteral(KORVANE_PANELUI), "e2e-stored-times",
                                                  "stored-times-panelui.log"};
    std::string target() { return stack.target(); }
    QString output() { return stack.output(); }

    // The stored time of the entry written with kItem; empty when there is none.
    QString storedTimeOfEntry() {
        AuditTrailManagementServiceClient trail(target());
        at::AuditTrailFilters filters;
        filters.set_datafrom("2000-01-01T00:00:00+0000");
        filters.set_datato("2100-01-01T00:00:00+0000");
        at::UniqueAuditTrailListResponse listed;
        if (!trail.GetFilterAuditTrails(filters, &listed)) return {};
        for (const auto& entry : listed.uniqueaudittrail()) {
            proto::korvane::ds::common::UniqueID id;
            id.set_uuid(entry.uuid());
            at::AuditTrailResponse read;
            if (trail.GetASpecificAuditTrail(id, &read) && read.audittrail().item() == kItem)
                return QString::fromStdString(read.audittrail().ts_at());
        }
        return {};
    }

private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        korvane::frontend::test::allowTestFunctionsUpTo(600000);
        QString why;
        QVERIFY2(stack.start(why), qPrintable(why));
        QVERIFY(korvane::frontend::test::switchTrailOnWithAdministrator(target(), "admin1", kPassword));
        AuditTrailManagementServiceClient trail(target());
        at::AuditTrail entry;
        entry.set_event(at::kUserLogin);
        entry.set_item(kItem);
        proto::korvane::ds::status::RequestStatus logged;
        QVERIFY(trail.LogAuditTrail(entry, &logged) && logged.successfull());
    }
    void cleanupTestCase() { stack.stop(); }

    void theTrailListTellsTheStoredInstantInTheZoneSetting() {
        const QString stored = storedTimeOfEntry();
        const QDateTime instant = QDateTime::fromString(stored, Qt::ISODateWithMs);
        QVERIFY2(instant.isValid() && instant.offsetFromUtc() != 0, qPrintable("stored " + stored));
        proto::korvane::ds::appsettings::DateTimeSettingsResponse clock;
        QVERIFY(korvane::clients::ApplicationSettingsServiceClient(target()).GetDateTimeSettings(&clock));
        const QString shown = korvane::utils::dateTimeInTimeZone(instant,
                                                                 QString::fromStdString(clock.datetimesettings().timezone()),
                                                                 clock.datetimesettings().daylightsavingtime())
                                  .toString("HH:mm:ss");

        QVERIFY(korvane::frontend::test::setLanguageOnStack(target(), "de_DE"));
        QVERIFY2(stack.restartPanelui(), qPrintable(output()));
        QVERIFY2(korvane::frontend::test::logInByTaps("admin1", kPassword), qPrintable(output()));
        stack.screen.tap(kHome, "home", 1200);
        stack.screen.tap(kSystemTile, "system", 1500);
        stack.screen.tap(kAuditTrailTile, "audit-trail", 2500);
        QVERIFY2(stack.screen.shows(kItem, kRows, "rows"), qPrintable(output().right(2000)));
        QVERIFY2(stack.screen.shows(shown, kRows, "rows-time"), qPrintable("stored " + stored + ", expected " + shown));
    }
};

QTEST_MAIN(StoredTimesE2eTest)
#include "StoredTimesE2eTest.moc"
