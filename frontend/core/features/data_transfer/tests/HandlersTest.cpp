// The import/export handlers: their lists, the interval-to-schedule table, the export picks and
// the stored interval the system handler reads from a fake settings service.
#include "FakeSettingsService.h"
#include "korvane_datastructures_datatransfer.pb.h"
#include "frontend/core/registry/CoreEnums.h"
#include "frontend/core/features/data_transfer/LogExport.h"
#include "frontend/core/features/data_transfer/SystemImportExport.h"

#include <QAbstractItemModelTester>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QtTest>

namespace common = proto::korvane::ds::common;
using datatransfertest::FakeSettingsService;

namespace {

// Reads one key from each entry's map. A missing key gives an empty string, so the result has as
// many items as the list.
QStringList column(GenericListModel* model, const char* key) {
    QStringList values;
    for (const QVariant& entry : model->list()) values << entry.toMap().value(key).toString();
    return values;
}

// Keeps the text after the last colon, so "localhost:5000" gives "5000"; the host part is dropped.
// The variable belongs to the whole process and stays set for later tests, so a test that needs a
// backend sets it before it builds its handler.
void pointBackendAt(const std::string& target) {
    const QString port = QString::fromStdString(target).section(':', -1);
    qputenv("KORVANE_LEDGERD_GRPC_PORT", port.toUtf8());
}

}  // namespace

class HandlersTest : public QObject {
    Q_OBJECT

private slots:
    void resultCodesAreTheBackendsStatusValuesAndTwoMore() {
        const QMetaEnum meta = QMetaEnum::fromType<CoreEnums::DataImportExportResult>();
        // Values 0 to 9 mirror the backend's status type, and 10 and 11 are the two extra ones,
        // which makes 12 keys. A new backend status has to be fitted in here as well.
        QCOMPARE(meta.keyCount(), 12);
        QCOMPARE(meta.keyToValue("NoError"), 0);
        QCOMPARE(meta.keyToValue("FileTampered"), 5);
        QCOMPARE(meta.keyToValue("UnknownError"), 9);
        QCOMPARE(meta.keyToValue("ImportSuccessful"), 10);
        QCOMPARE(meta.keyToValue("ExportSuccessul"), 11);
        QCOMPARE(static_cast<int>(CoreEnums::UnknownError), static_cast<int>(common::kUnknownError));
        QCOMPARE(static_cast<int>(CoreEnums::DuplicateRecord),
                 static_cast<int>(common::kDuplicateRecord));
        QVERIFY(QMetaType::type("CoreEnums::DataImportExportResult") != QMetaType::UnknownType ||
                qMetaTypeId<CoreEnums::DataImportExportResult>() > 0);
    }

    void languageChangeBuildsBothListsWithTheirDefaults() {
        SystemImportExport handler(nullptr);
        QCOMPARE(handler.dataType(), common::kSystem);
        QCOMPARE(handler.dataActionModel()->rowCount(), 0);
        // With the interval list still empty the answer is kNone, the same value the "NONE" entry
        // gives later.
        QCOMPARE(handler.selectedScheduleType(), common::kNone);  // nothing selected yet

        handler.onLanguageChanged();
        QCOMPARE(column(handler.dataActionModel(), "id"), QStringList({"IMPORT", "EXPORT"}));
        QCOMPARE(column(handler.dataActionModel(), "value"), QStringList({"T_Import", "T_Export"}));
        QCOMPARE(handler.dataActionModel()->selectedIndex(), 0);
        QCOMPARE(column(handler.dataIntervalModel(), "id"),
                 QStringList({"DAILY", "WEEKLY", "MONTHLY", "QUATERLY", "YEARLY", "NONE"}));
        // Counted from 0, index 4 is "YEARLY"; the next check reads the same default as a schedule
        // type.
        QCOMPARE(handler.dataIntervalModel()->selectedIndex(), 4);
        QCOMPARE(handler.selectedScheduleType(), common::kYearly);

        // A selection the user made survives the next rebuild.
        handler.dataActionModel()->setSelectedIndex(1);
        // Both picks differ from the defaults 0 and 4, so a rebuild that put the defaults back
        // would be noticed.
        handler.dataIntervalModel()->setSelectedIndex(1);
        handler.onLanguageChanged();
        // Still two rows: a rebuild replaces the entries and does not append to them.
        QCOMPARE(handler.dataActionModel()->rowCount(), 2);
        QCOMPARE(handler.dataActionModel()->selectedIndex(), 1);
        QCOMPARE(handler.dataIntervalModel()->selectedIndex(), 1);
    }

    void intervalEntriesMapToScheduleTypes_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("type");
        QTest::newRow("Daily") << 0 << int(common::kDaily);
        QTest::newRow("Weekly") << 1 << int(common::kWeekly);
        QTest::newRow("Monthly") << 2 << int(common::kMonthly);
        QTest::newRow("Quaterly") << 3 << int(common::kQuaterly);
        QTest::newRow("Yearly") << 4 << int(common::kYearly);
        QTest::newRow("None") << 5 << int(common::kNone);
    }
    void intervalEntriesMapToScheduleTypes() {
        QFETCH(int, index);
        QFETCH(int, type);
        SystemImportExport handler(nullptr);
        handler.onLanguageChanged();
        handler.dataIntervalModel()->setSelectedIndex(index);
        QCOMPARE(int(handler.selectedScheduleType()), type);
        // Checks the way back too: index 3 gives kQuaterly, and kQuaterly must give 3 again. The
        // two mappings have to change together.
        QCOMPARE(DataImportExport::intervalIndexOf(static_cast<common::DataScheduleType>(type)), index);
    }

    void sameLocationTwiceSignalsOnce() {
        LogExport handler(nullptr);
        QSignalSpy changed(&handler, &DataImportExport::datalocationChanged);
        handler.setDatalocation("/media/usb/stick1");
        handler.setDatalocation("/media/usb/stick1");
        QCOMPARE(changed.count(), 1);
        // Clearing the location is a change like any other and signals again.
        handler.setDatalocation("");
        QCOMPARE(changed.count(), 2);
    }

    void exportListIsSortedByNameAndGivesThePickedIds() {
        DataImportExport handler(nullptr, common::kBuffer);
        QAbstractItemModelTester tester(handler.dataExports());
        QVERIFY(handler.selectedExportIds().isEmpty());
        QMap<QString, QString> records;
        records.insert("pH 7", "id-7");
        records.insert("Acid", "id-a");
        records.insert("buffer b", "id-b");
        handler.setExportsList(records);
        QStringList names;
        for (int row = 0; row < handler.dataExports()->rowCount(); ++row)
            names << handler.dataExports()->data(handler.dataExports()->index(row)).toString();
        QCOMPARE(names, QStringList({"Acid", "buffer b", "pH 7"}));  // ordered as texts: upper case first
        QVERIFY(handler.dataExports()->getSelectedItems().isEmpty());
        QVERIFY(handler.selectedExportIds().isEmpty());

        // Picked as row 2, then row 0, yet the ids come back in list order: "Acid" (id-a) before
        // "pH 7" (id-7).
        handler.dataExports()->setItemSelected(2, true);
        handler.dataExports()->setItemSelected(0, true);
        QCOMPARE(handler.selectedExportIds(), QStringList({"id-a", "id-7"}));

        // A picked name the map does not hold (the list filled by other means) yields nothing.
        handler.dataExports()->setItemList({"Acid", "stray"});
        QCOMPARE(handler.selectedExportIds(), QStringList({"id-a"}));
    }

    void logHandlerHoldsExactlyOneSelectedEntry() {
        LogExport handler(nullptr);
        QCOMPARE(handler.dataType(), common::kLog);
        handler.loadData();
        // Loading twice must not add a second "EXPORT" entry.
        handler.loadData();
        QCOMPARE(column(handler.dataActionModel(), "id"), QStringList({"EXPORT"}));
        QCOMPARE(handler.dataActionModel()->selectedIndex(), 0);
    }

    // "stored" is a schedule type and "selected" a position in the interval list, so kMonthly
    // expects 2. No row expects 4, the default set by onLanguageChanged(), so a passing row shows
    // that loadData() moved the selection.
    void systemHandlerSelectsTheStoredInterval_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("haveSetting");
        QTest::addColumn<int>("selected");
        QTest::newRow("monthly") << int(common::kMonthly) << true << 2;
        QTest::newRow("none") << int(common::kNone) << true << 5;
        QTest::newRow("weekly") << int(common::kWeekly) << true << 1;
        // The fake then answers OK with an empty reply and no success flag; the stored value 0 is
        // not used.
        QTest::newRow("no setting is daily") << 0 << false << 0;
    }
    void systemHandlerSelectsTheStoredInterval() {
        QFETCH(int, stored);
        QFETCH(bool, haveSetting);
        QFETCH(int, selected);
        FakeSettingsService service;
        if (haveSetting) service.store(static_cast<common::DataScheduleType>(stored));
        pointBackendAt(service.server.target());
        SystemImportExport handler(nullptr);
        // Fills the interval list first; without it loadData() would have no entries to select
        // from.
        handler.onLanguageChanged();
        handler.loadData();
        QCOMPARE(handler.dataIntervalModel()->selectedIndex(), selected);
        // The server is still running, and its handler threads write the records under this mutex.
        std::lock_guard<std::mutex> lock(service.mutex);
        QCOMPARE(service.reads.size(), size_t(1));
        QCOMPARE(service.reads[0].datatype(), common::kSystem);
    }

    void systemHandlerSelectsDailyWhenTheBackendIsDown() {
        std::string target;
        {
            FakeSettingsService gone;
            // The address is copied out because the service, and its server with it, is destroyed
            // at the end of this block. The handler then calls a port whose server is gone.
            target = gone.server.target();
        }
        pointBackendAt(target);
        SystemImportExport handler(nullptr);
        handler.onLanguageChanged();
        handler.loadData();
        // The failed call must move the selection from the default 4 to 0, the same result as a
        // backend without a setting.
        QCOMPARE(handler.dataIntervalModel()->selectedIndex(), 0);
    }
};

// Starts without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(HandlersTest)
#include "HandlersTest.moc"
