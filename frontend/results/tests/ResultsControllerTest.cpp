// The results controller against fake backend services on one loopback server: paging, the date
// bounds, the selection, calibration rows and details per type, comments written back and the
// CSV settings; the list model under QAbstractItemModelTester; the product controller registry.
#include "FakeResultsServices.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/tests/ProcessZone.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/tests/StderrCapture.h"
#include "frontend/results/ResultsController.h"
#include "frontend/results/TessaroControllerModule.h"
#include "frontend/results/TessaroControllerRegistry.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace ds = proto::korvane::ds;

namespace {

// The defaults span the whole of 2024, which contains the 2 March stamp that addCalibration gives
// its records. Dates are day.month.year without padding. A dataType of 0 asks for measurements and
// 1 for calibrations, so a test that wants calibration rows has to pass all three arguments.
QVariantMap range(const QString& start = "1.1.2024", const QString& end = "31.12.2024", int dataType = 0) {
    return {{"startDate", start}, {"endDate", end}, {"dataType", dataType}};
}

// A stored calibration of a sensor, listed by the backend.
ds::calibration::CalibrationResult& addCalibration(fakes::ResultsBackend& backend, const std::string& id,
                                                    const std::string& deviceId, ds::calibration::CalibrationType type,
                                                    const google::protobuf::Message& payload) {
    // The id goes into the listing and the record into a separate map. Both are needed for a
    // readable row: a listed id without its record is what anUnreadPageSaysWhy uses to provoke a
    // read fault.
    backend.results.listCalibration(id);
    auto& record = backend.calibrations.records[id];
    record.mutable_header()->set_itemuuid(id);
    record.mutable_header()->set_createdatts("2024-03-02T08:00:00+00:00");
    record.set_device_id(deviceId);
    // This serial differs from those given to sensorSettings, so a check can tell whether a row
    // shows the sensor's own serial or fell back to the one in the record.
    record.set_device_serial("stored-serial");
    record.set_username("calibrator");
    record.set_calib_type(type);
    // The payload is packed into a protobuf Any, so one helper serves all calibration types. The
    // caller must pass a type that fits the payload, because nothing here compares the two.
    record.mutable_calib_data()->PackFrom(payload);
    // Returning the stored record lets a caller change it before the query, as the time zone test
    // does with the creation stamp.
    return record;
}

// Works for any settings message that has a sensor name and a sensor_setting_info. Model and type
// are derived from the serial, so "PH-42" gives "model-PH-42" and "type-PH-42", and a detail check
// can tell the three fields apart.
template <typename Settings>
Settings sensorSettings(const std::string& serial, const std::string& name = "probe") {
    Settings settings;
    settings.set_sensor_name(name);
    settings.mutable_sensor_setting_info()->set_serial_no(serial);
    settings.mutable_sensor_setting_info()->set_model("model-" + serial);
    settings.mutable_sensor_setting_info()->set_type("type-" + serial);
    return settings;
}

// Builds a valid pH calibration with one measured point. The quality, the hmk flag and the comment
// are parameters because the detail and comment tests vary them; the other values are fixed and
// compared literally in phDetail.
ds::phcal::PhCalibrationResultInfo phPayload(int quality, bool hmk, const std::string& comment = "ph payload") {
    ds::phcal::PhCalibrationResultInfo info;
    auto* payload = info.mutable_payload();
    payload->set_dslope(-58.9);
    payload->set_doffset(1.5);
    payload->set_nquality(quality);
    payload->set_bvalid(true);
    payload->set_bhmkactive(hmk);
    // The two hmk flags are set to opposite values, so code that read the wrong one would show the
    // opposite of what phDetail expects.
    payload->set_bhmkcal(!hmk);
    payload->set_comment(comment);
    // This id sits inside the payload only. calibrationRowsTakeTheSensorsSerial expects to find it
    // in the outer record after the page is loaded.
    payload->set_calid("ph-internal");
    payload->set_bdefault(true);
    auto* point = payload->add_measurements();
    point->set_drefphvalue(7.0);
    point->set_dreftemperature(25.0);
    point->set_drawvalue(-3.2);
    point->set_dtemperature(24.8);
    return info;
}

// One backend and one controller per test, so listings, selections and settings do not leak from
// one test or data row into the next. The clock is a plain pointer that stays owned by the test,
// which therefore declares it before the fixture.
struct Fixture {
    explicit Fixture(DateTimeController* dateTime = nullptr)
        : controller(nullptr, dateTime, nullptr, nullptr, nullptr, backend.target()) {
        // The tab, separator and decimal point models are empty until the language is applied.
        // Without this call the tests that read or set their selected index would work on models
        // with no rows.
        controller.onLanguageChanged();
    }
    // The backend has to be declared before the controller. Members are built in this order, and
    // the controller's initializer already asks the backend for its target; in reverse, the
    // controller is gone before its server.
    fakes::ResultsBackend backend;
    ResultsController controller;
};

// Builds a clock with only the zone settings filled in. With an empty zone name the fixed offset
// applies to every date; with a named zone the offset is worked out per date, as the Berlin rows
// of boundsAreLocalDays show.
std::unique_ptr<DateTimeController> dateTimeController(const QString& zone, int offset, bool dst) {
    auto controller = std::make_unique<DateTimeController>(nullptr, nullptr, nullptr, nullptr, nullptr);
    controller->setTimeZone(zone);
    controller->setDstStatus(dst);
    controller->setOffsetInSecsFromUTC(offset);
    return controller;
}

// Kept at namespace level because a Qt message handler is a plain function pointer and cannot
// capture a local list. It is shared state, so a test clears it before it installs the handler.
QStringList debugLines;
// Each line is stored as the numeric message type, a bar and the text. A debug message "x" becomes
// "0|x", which lets a check match on the level as well as on the words.
void collectMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    debugLines << QString::number(type) + QLatin1Char('|') + message;
}

}  // namespace

// Qt Test runs each private slot as a test and calls it once per row of the slot with the same
// name plus _data. initTestCase runs once before all of them. State that outlives a single test is
// limited to the translator, debugLines and the product controller registry.
class ResultsControllerTest : public QObject {
    Q_OBJECT

private slots:
    // The expected texts in these tests are the English ones, so the catalogue must be installed
    // before a controller produces its first message. If the file cannot be loaded, the run fails
    // here and not later in unrelated text comparisons.
    void initTestCase() {
        QVERIFY(english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE)));
        QCoreApplication::installTranslator(&english);
    }
    void pagesThroughTheListing_data();
    void pagesThroughTheListing();
    void boundsAreLocalDays_data();
    void boundsAreLocalDays();
    void passesFilterOptions();
    void rowsShowTheStoredInstantInTheZoneSetting();
    void selectionKeepsOneEntryPerRecord();
    void reloadedPagesShowTheSelection();
    void selectAllKeepsOnlyThePage();
    void pageAllSelectedFollowsTheTicks();
    void theTabAndTheSelectionFollowTheQueryAndTheUser();
    void selectAllResultsNamesTheFilter();
    void uncheckingARowOfEveryMatchKeepsTheRestOfThePage();
    void rowInformationOfMeasurements();
    void calibrationRowsTakeTheSensorsSerial();
    void calibrationRowOfARemovedSensorKeepsItsPage();
    void anUnreadPageSaysWhy();
    void modelWritesOnlySampleIdAndComment_data();
    void modelWritesOnlySampleIdAndComment();
    void modelPassesTheItemModelTester();
    void phDetail_data();
    void phDetail();
    void detailPerType();
    void detailFailureKeepsThePopupClosed();
    void calibrationCommentUsesTheOneSelectedRow();
    void commentsAndSampleIdsWrittenBack();
    void csvSettingsSave();
    void csvSettingsLoad();
    void csvCharacterForId_data();
    void csvCharacterForId();
    void languageChangeKeepsSelections();
    void registryIsOneObject();
    void moduleValidatesTwentyTwoSlots();

private:
    // Installing a translator does not hand over ownership, so it is a member and lives as long as
    // the test object.
    QTranslator english;
};

// The page count is the number stored divided by 100, rounded up: 250 gives 3 pages with 50 rows
// on the last one. An empty listing gives 0 pages, a case the test has to treat separately from
// page number 1.
void ResultsControllerTest::pagesThroughTheListing_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("maxPage");
    QTest::addColumn<int>("firstPageRows");
    QTest::addColumn<int>("lastPageRows");
    QTest::newRow("none") << 0 << 0 << 0 << 0;
    QTest::newRow("exactly one page") << 100 << 1 << 100 << 100;
    QTest::newRow("two and a half pages") << 250 << 3 << 100 << 50;
}

// Walks the listing forwards to its end and one step beyond, then one page back. What the backend
// was asked is checked next to what the model shows, so a controller that fetched too much would
// fail even with the right rows.
void ResultsControllerTest::pagesThroughTheListing() {
    QFETCH(int, stored);
    QFETCH(int, maxPage);
    QFETCH(int, firstPageRows);
    QFETCH(int, lastPageRows);
    Fixture fixture;
    for (int index = 0; index < stored; ++index) fixture.backend.results.add("m" + std::to_string(index));
    auto& controller = fixture.controller;
    QCOMPARE(controller.pageNumber(), 1);
    // Before the first query the controller reports page 1 of 1; the count of 0 for an empty
    // listing appears only after a query.
    QCOMPARE(controller.maxPageNumber(), 1);
    QSignalSpy loaded(&controller, &ResultsController::newListModelDataChanged);

    controller.filterListByDate(range("1.1.2024", "31.12.2024", 0));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(controller.getMaxNumberOfResults(), stored);
    // Only the shown page is listed and read, never every id.
    const auto& asked = fixture.backend.results.lastFilter;
    // "asked" is a reference to the backend's last filter, so the same name shows the newest
    // request again after the paging loop further down.
    QCOMPARE(asked.page_offset(), 0u);
    QCOMPARE(asked.page_limit(), 100u);
    // One read per row shown: with 250 stored, 100 records are read and the other 150 are left
    // alone.
    QCOMPARE(fixture.backend.results.reads.load(), firstPageRows);
    QCOMPARE(controller.maxPageNumber(), maxPage);
    QCOMPARE(controller.pageNumber(), 1);
    QCOMPARE(controller.results()->rowCount(), firstPageRows);
    // Going back from the first page is a no-op, also when the listing is empty.
    controller.goToPreviousPage();
    QCOMPARE(controller.pageNumber(), 1);

    while (controller.pageNumber() < controller.maxPageNumber()) controller.goToNextPage();
    // The page number does not drop below 1, even though an empty listing has a page count of 0.
    // Hence the max, which is used again for the offset below.
    QCOMPARE(controller.pageNumber(), std::max(1, maxPage));
    QCOMPARE(controller.results()->rowCount(), lastPageRows);
    // Each page asks with the same filter for its own offset.
    QCOMPARE(asked.page_offset(), 100u * static_cast<unsigned>(std::max(1, maxPage) - 1));
    // The start bound is still that of the first query, so paging carries the filter along and
    // does not build a new one. For 250 results the offset checked above is 100 * (3 - 1) = 200.
    QCOMPARE(asked.datafrom(), std::string("2024-01-01T00:00:00+0000"));
    // The counters are noted first, because the step past the last page must neither announce a
    // new list nor cost a call to the backend.
    const int loads = loaded.count();
    const int listCalls = fixture.backend.results.listCalls.load();
    controller.goToNextPage();
    QCOMPARE(controller.pageNumber(), std::max(1, maxPage));
    QCOMPARE(loaded.count(), loads);
    QCOMPARE(fixture.backend.results.listCalls.load(), listCalls);
    if (stored) {
        // The last page's first row is the entry at its offset in the listing.
        const int first = 100 * (std::max(1, maxPage) - 1);
        // For 250 results the first row of page 3 is entry 200, so its user must be "user-m200".
        // This catches pages that have the right length but start at the wrong entry.
        QCOMPARE(controller.results()->adapterAt(0)->user(), QString("user-m%1").arg(first));
    }
    // Limited to listings with more than one page, because otherwise there is no page to go back
    // to and nothing would be read again.
    if (maxPage > 1) {
        // Results stored meanwhile count in the pages from the next page read on.
        for (int index = stored; index < stored + 100; ++index) fixture.backend.results.add("m" + std::to_string(index));
        controller.goToPreviousPage();
        // 250 results and 100 more make 350, so 3 pages become 4. The new count arrives with the
        // page that goToPreviousPage reads.
        QCOMPARE(controller.maxPageNumber(), maxPage + 1);
    }
}

// Each row gives local dates and the UTC bounds expected for them. The end bound is the last
// second of the end day, so the day itself is included.
void ResultsControllerTest::boundsAreLocalDays_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("withClock");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("no clock") << "" << 0 << false << "1.1.2024" << "2.1.2024" << "2024-01-01T00:00:00+0000"
                              << "2024-01-02T23:59:59+0000";
    // Midnight two hours ahead of UTC is 22:00 UTC on the day before, so 1 January starts on 31
    // December. The end, 23:59:59 local time, becomes 21:59:59 on the same day.
    QTest::newRow("fixed two hours ahead") << "" << 7200 << true << "1.1.2024" << "5.3.2024"
                                           << "2023-12-31T22:00:00+0000" << "2024-03-05T21:59:59+0000";
    // Asked in January (offset one hour), summer days still begin at 22:00 UTC.
    QTest::newRow("Berlin summer asked in winter") << "Europe/Berlin" << 3600 << true << "1.7.2024" << "1.7.2024"
                                                   << "2024-06-30T22:00:00+0000" << "2024-07-01T21:59:59+0000";
    // The two ends have different offsets. 1 March is still on winter time and starts at 23:00 UTC
    // on 29 February; 31 March ends on summer time, at 21:59:59 UTC. One offset for both ends
    // would shift one of them by an hour.
    QTest::newRow("Berlin across the change") << "Europe/Berlin" << 3600 << true << "1.3.2024" << "31.3.2024"
                                              << "2024-02-29T23:00:00+0000" << "2024-03-31T21:59:59+0000";
    // There is no 32 January, and the end is empty. Both bounds are then sent as empty strings,
    // not as some replacement date.
    QTest::newRow("bad dates") << "" << 7200 << true << "32.1.2024" << "" << "" << "";
}

void ResultsControllerTest::boundsAreLocalDays() {
    QFETCH(QString, zone);
    QFETCH(int, offset);
    QFETCH(bool, withClock);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // Declared before the fixture so that it outlives the controller that holds a plain pointer to
    // it. It is built for every row, but passed on only where the row asks for a clock.
    auto clock = dateTimeController(zone, offset, true);
    Fixture fixture(withClock ? clock.get() : nullptr);
    fixture.controller.filterListByDate(range(start, end));
    // QTEST compares with the column of the given name in the current data row, so the expected
    // bounds need no QFETCH.
    QTEST(QString::fromStdString(fixture.backend.results.lastFilter.datafrom()), "from");
    QTEST(QString::fromStdString(fixture.backend.results.lastFilter.datato()), "to");
}

// The backend's stamps carry the offset of its process; an earlier release's text without one is UTC.
void ResultsControllerTest::rowsShowTheStoredInstantInTheZoneSetting() {
    // All four stamps name the same instant, 11:56:43 UTC: 12:56:43 less one hour, 06:56:43 plus
    // five, the UTC form, and the text without an offset. One expected string can therefore serve
    // for every row.
    const char* const stamps[] = {"2027-01-03T12:56:43+0100", "2027-01-03T06:56:43-0500", "2027-01-03T11:56:43Z",
                                  "2027-01-03T11:56:43"};
    // The loop runs everything under two process zones with the same zone setting. If a conversion
    // used the process's local time, the New York pass would show other hours than the Berlin one.
    for (const char* processZone : {"Europe/Berlin", "America/New_York"}) {
        const korvane::testing::ProcessZone process(processZone);
        auto clock = dateTimeController("Europe/Berlin", 3600, true);
        Fixture fixture(clock.get());
        int index = 0;
        for (const char* stamp : stamps) fixture.backend.results.add("m" + std::to_string(++index), stamp);
        // A calibration row takes its date from the record header, a different source than a
        // measurement's stamp, so it is checked along with them. The returned reference is used to
        // replace the helper's March stamp.
        addCalibration(fixture.backend, "c", "sensor", ds::calibration::kPh, phPayload(3, false))
            .mutable_header()->set_createdatts(stamps[0]);
        // The calibration's device has to exist among the sensors; otherwise its row would go
        // through the fallback for a removed sensor.
        fixture.backend.sensors.add("sensor", sensorSettings<ds::sensorsetting::SensorSettingsPh>("serial"));
        // In January Berlin is one hour ahead, so 11:56:43 UTC is shown as 12:56:43. The trailing
        // blank belongs to the text the adapter returns and must stay for the comparison to hold.
        const QString shown = QStringLiteral("03.01.2027 12:56:43 ");
        fixture.controller.filterListByDate(range("1.1.2027", "31.1.2027"));
        const int rows = fixture.controller.results()->rowCount();
        // Four measurements and one calibration. Checking the count first keeps the loop from
        // passing on an empty list.
        QCOMPARE(rows, int(std::size(stamps)) + 1);
        for (int row = 0; row < rows; ++row)
            QVERIFY2(fixture.controller.results()->adapterAt(row)->date() == shown,
                     qPrintable(QStringLiteral("row %1 in %2: %3")
                                    .arg(row)
                                    .arg(processZone, fixture.controller.results()->adapterAt(row)->date())));
    }
}

// Names two of the sort switches and leaves out the rest. The options left out have to arrive as
// false, so that the backend is not asked for an order nobody chose.
void ResultsControllerTest::passesFilterOptions() {
    Fixture fixture;
    fixture.controller.filterListByDate({{"startDate", "1.1.2024"},
                                         {"endDate", "2.1.2024"},
                                         {"ascSort", true},
                                         {"sortSerialNo", true},
                                         {"searchText", "abc"},
                                         {"dataType", 1}});
    const auto& filter = fixture.backend.results.lastFilter;
    QVERIFY(filter.ascsort());
    QVERIFY(filter.sortbyserialno());
    QVERIFY(!filter.sortbydate() && !filter.sortbyusername() && !filter.sortbymethodname() && !filter.sortbysampleid());
    QCOMPARE(filter.searchtext(), std::string("abc"));
    QCOMPARE(filter.datatype(), 1);
}

// The selection is tied to the stored record and not to the row number: repeated clicks, a row
// that does not exist and a reload of the same page must not add a second entry.
void ResultsControllerTest::selectionKeepsOneEntryPerRecord() {
    Fixture fixture;
    for (int index = 0; index < 3; ++index) fixture.backend.results.add("m" + std::to_string(index));
    auto& controller = fixture.controller;
    controller.filterListByDate(range());
    QSignalSpy changed(&controller, &ResultsController::numberOfSelectedResultsChanged);

    controller.selectResult(1);
    controller.selectResult(1);
    // The page has rows 0 to 2, so row 7 does not exist and changes nothing.
    controller.selectResult(7);
    QCOMPARE(controller.numberOfSelectedResults(), 1);
    // The row list and the record count differ on purpose here: two calls for row 1 leave two row
    // entries, while one record is selected and the change was signalled once.
    QCOMPARE(controller.selectedRowList(), (std::vector<int>{1, 1}));
    QCOMPARE(changed.count(), 1);
    QVERIFY(controller.results()->adapterAt(1)->isSelected());
    QCOMPARE(controller.selectedResults().genericrequest_size(), 1);

    // A single unselect has to remove both row entries left by the double select; if one stayed
    // behind, the row would still count as chosen.
    controller.unselectResult(1);
    QCOMPARE(controller.numberOfSelectedResults(), 0);
    QVERIFY(controller.selectedRowList().empty());
    QVERIFY(!controller.results()->adapterAt(1)->isSelected());

    controller.selectResult(0);
    controller.filterListByDate(range());
    // The reload created new rows, but row 0 holds the same record as before, so selecting it
    // again still leaves one entry.
    controller.selectResult(0);
    QCOMPARE(controller.numberOfSelectedResults(), 1);
    controller.unselectAll();
    QCOMPARE(controller.numberOfSelectedResults(), 0);
}

namespace {
// Unpacks a selection entry to read its record id. If the entry holds another message type,
// unpacking fails, the record stays empty and the result is an empty string, which matches none of
// the ids used here.
std::string uuidOfEntry(const ds::common::GenericRequest& entry) {
    ds::measurement::MeasurementResults record;
    entry.data().UnpackTo(&record);
    return record.header().itemuuid();
}
}  // namespace

// The history opened again after a comment was saved: the selected record shows ticked at its
// new row, takes the comment and its copy in the selection is the stored one; on another page
// nothing is ticked and no comment is loaded for a row.
void ResultsControllerTest::reloadedPagesShowTheSelection() {
    Fixture fixture;
    auto& backend = fixture.backend;
    for (int index = 0; index < 150; ++index) backend.results.add("m" + std::to_string(index)).set_comment("old");
    auto& controller = fixture.controller;
    controller.filterListByDate(range());
    // Row 2 holds m2 at this point. The same record is looked for at another row after the reload.
    controller.selectResult(2);
    controller.getMeasurmentIdComment();
    QCOMPARE(controller.commentMeasurment(), QString("old"));

    {
        // Saved meanwhile, and a newer result listed first.
        std::lock_guard<std::mutex> lock(backend.results.mutex);
        // The lock is needed because the server answers calls on its own threads, which read the
        // same maps.
        backend.results.records["m2"].set_comment("new");
    }
    backend.results.add("m-new");
    {
        std::lock_guard<std::mutex> lock(backend.results.mutex);
        auto& listing = backend.results.listing;
        // On reverse iterators this rotation moves the last element to the front: m0, m1, m2, new
        // becomes new, m0, m1, m2. Every older record moves down one row, so m2 goes from row 2 to
        // row 3.
        std::rotate(listing.rbegin(), listing.rbegin() + 1, listing.rend());
    }
    controller.filterListByDate(range());

    QCOMPARE(controller.numberOfSelectedResults(), 1);
    // Row 2 now holds m1. A selection remembered by row number would tick this row by mistake.
    QVERIFY(!controller.results()->adapterAt(2)->isSelected());
    QVERIFY(controller.results()->adapterAt(3)->isSelected());
    // The row list is rebuilt for the page just loaded: it names the new row 3 and no longer the
    // old row 2.
    QCOMPARE(controller.selectedRowList(), (std::vector<int>{3}));
    controller.getMeasurmentIdComment();
    QCOMPARE(controller.commentMeasurment(), QString("new"));
    ds::measurement::MeasurementResults copy;
    QVERIFY(controller.selectedResults().genericrequest(0).data().UnpackTo(&copy));
    // The selection carries copies of records, so the reload has to replace the copy too;
    // otherwise whatever uses the selection would still get the old comment.
    QCOMPARE(copy.comment(), std::string("new"));
    controller.setComment("newer");
    // The text goes to the selected record at its present row. Row 2, where that record used to
    // be, keeps its own comment.
    controller.updateCommentInModel();
    QCOMPARE(controller.results()->adapterAt(3)->comment(), QString("newer"));
    QCOMPARE(controller.results()->adapterAt(2)->comment(), QString("old"));

    // Page 2 shows none ticked; one ticked there with one on page 1 loads no row's comment.
    controller.goToNextPage();
    for (int row = 0; row < controller.results()->count(); ++row) QVERIFY(!controller.results()->adapterAt(row)->isSelected());
    QVERIFY(controller.selectedRowList().empty());
    // With the new result in front, page 2 starts with m99. Together with m2 on page 1, two
    // records are now selected.
    controller.selectResult(0);
    controller.getMeasurmentIdComment();
    // With two records selected there is no single comment to show, so the field is emptied, even
    // though just one of them is on the visible page.
    QCOMPARE(controller.commentMeasurment(), QString());
    controller.goToPreviousPage();
    QVERIFY(controller.results()->adapterAt(3)->isSelected());
    QCOMPARE(controller.numberOfSelectedResults(), 2);
    // Entries keep the order in which they were chosen, so m2 still comes before the record ticked
    // later on page 2.
    QCOMPARE(uuidOfEntry(controller.selectedResults().genericrequest(0)), std::string("m2"));

    // Every match chosen: every row of every page of that filter is ticked.
    controller.selectAllResults();
    controller.goToNextPage();
    // There are 151 results, so page 2 has 51 rows and row 50 is its last one.
    QVERIFY(controller.results()->adapterAt(50)->isSelected());
    controller.filterListByDate(range());
    QVERIFY(controller.results()->adapterAt(0)->isSelected());
    // Another start date makes another filter. The choice of every match belongs to the earlier
    // filter, so rows found by the new one are not ticked by it.
    controller.filterListByDate(range("1.2.2024"));
    QVERIFY(!controller.results()->adapterAt(0)->isSelected());
}

// Ticking the page's box replaces the selection instead of adding to it: the two records chosen on
// page 1 are gone afterwards, and only the 50 of page 2 remain.
void ResultsControllerTest::selectAllKeepsOnlyThePage() {
    Fixture fixture;
    for (int index = 0; index < 150; ++index) fixture.backend.results.add("m" + std::to_string(index));
    auto& controller = fixture.controller;
    controller.filterListByDate(range());
    controller.selectResult(0);
    controller.selectResult(1);
    controller.goToNextPage();
    QCOMPARE(controller.numberOfSelectedResults(), 2);
    controller.selectAll();
    QCOMPARE(controller.numberOfSelectedResults(), 50);
    const auto selected = controller.selectedResults();
    for (const auto& request : selected.genericrequest()) {
        ds::measurement::MeasurementResults record;
        QVERIFY(request.data().UnpackTo(&record));
        // The ids are "m" plus their index, so the number after the first letter tells the page.
        // Page 2 holds m100 to m149, and a smaller number would be a leftover from page 1.
        QVERIFY(std::stoi(record.header().itemuuid().substr(1)) >= 100);
    }
    QVERIFY(controller.results()->adapterAt(49)->isSelected());
}

// Ticked row by row, by the page's box, by every match, or a page loaded: the box's state.
void ResultsControllerTest::pageAllSelectedFollowsTheTicks() {
    Fixture fixture;
    // 103 results leave three rows on page 2, few enough to tick one by one.
    for (int index = 0; index < 103; ++index) fixture.backend.results.add("m" + std::to_string(index));
    auto& controller = fixture.controller;
    QSignalSpy changed(&controller, &ResultsController::pageAllSelectedChanged);
    controller.filterListByDate(range());
    QVERIFY(!controller.pageAllSelected());
    controller.goToNextPage();
    controller.selectResult(0);
    controller.selectResult(1);
    QVERIFY(!controller.pageAllSelected());
    controller.selectResult(2);
    QVERIFY(controller.pageAllSelected());
    // Two queries and two ticks went by without a signal, because the value stayed false. Only the
    // third tick changed it.
    QCOMPARE(changed.count(), 1);
    controller.unselectResult(1);
    QVERIFY(!controller.pageAllSelected());
    controller.selectAll();
    QVERIFY(controller.pageAllSelected());
    // The first page, none of it ticked; back on the second, its ticks are seen again.
    controller.goToPreviousPage();
    // Nothing was unselected by leaving the page. The state is worked out from the rows on
    // display, so it is false here and true again once page 2 returns.
    QVERIFY(!controller.pageAllSelected());
    controller.goToNextPage();
    QVERIFY(controller.pageAllSelected());
    controller.unselectAll();
    QVERIFY(!controller.pageAllSelected());
    controller.selectAllResults();
    QVERIFY(controller.pageAllSelected());
    // An empty page has nothing ticked.
    fixture.backend.results.listing.clear();
    // The choice of every match has to be dropped before the empty page is loaded, so that the
    // state checked below depends on the page alone.
    controller.unselectAll();
    controller.filterListByDate(range());
    controller.selectAll();
    // "All rows are ticked" would hold trivially for zero rows; the box must show false all the
    // same.
    QVERIFY(!controller.pageAllSelected());
}

// A query of the other kind of data moves the tab and drops a selection of the kind before; a
// change of user leaves the measurements tab with nothing selected, so that the next user's
// history opens with its tab, its rows and its selection agreeing.
void ResultsControllerTest::theTabAndTheSelectionFollowTheQueryAndTheUser() {
    Fixture fixture;
    fixture.backend.sensors.add("dev-ph", sensorSettings<ds::sensorsetting::SensorSettingsPh>("PH-42"));
    auto& controller = fixture.controller;
    GenericListModel* tab = controller.historyTypeOfDataModel();
    // Empties the listing before it refills it, so the next query finds just these two rows. Both
    // helpers can be called repeatedly to switch the backend between the two kinds of data.
    auto listCalibrations = [&] {
        fixture.backend.results.listing.clear();
        addCalibration(fixture.backend, "c1", "dev-ph", ds::calibration::kPh, phPayload(3, false));
        addCalibration(fixture.backend, "c2", "dev-ph", ds::calibration::kPh, phPayload(3, false));
    };
    auto listMeasurements = [&] {
        fixture.backend.results.listing.clear();
        fixture.backend.results.add("m1");
        auto& logged = fixture.backend.results.add("m2");
        logged.set_measurementlogsessionuuid("session-1");
        // An INCOMPLETE session makes m2 a cut run. Its mark on row 1 later proves that the rows
        // were loaded as measurements.
        fixture.backend.logs.statuses["session-1"] = "INCOMPLETE";
    };
    listCalibrations();
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    // Nothing set the tab by hand; the data type of the query alone moves it to index 1, the
    // calibrations.
    QCOMPARE(tab->selectedIndex(), 1);
    controller.selectResult(0);
    controller.selectResult(1);
    QCOMPARE(controller.numberOfSelectedResults(), 2);
    // The same kind again keeps the selection.
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    QCOMPARE(controller.numberOfSelectedResults(), 2);
    QVERIFY(controller.pageAllSelected());

    listMeasurements();
    controller.filterListByDate(range());
    // The default data type is 0, so the tab goes back to the measurements, and the two
    // calibrations chosen before are no longer selected.
    QCOMPARE(tab->selectedIndex(), 0);
    QCOMPARE(controller.numberOfSelectedResults(), 0);
    QVERIFY(!controller.results()->adapterAt(0)->isSelected());
    QVERIFY(controller.results()->adapterAt(1)->logCut());

    // Left in the calibrations with a selection; the user logs out, the next one opens the history.
    listCalibrations();
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    controller.selectResult(1);
    // Created after the row was selected, so only signals caused by the change of user are
    // counted.
    QSignalSpy selected(&controller, &ResultsController::numberOfSelectedResultsChanged);
    controller.onUserLogInChanged();
    QCOMPARE(tab->selectedIndex(), 0);
    QCOMPARE(controller.numberOfSelectedResults(), 0);
    // The number of signals is left open, since the log-out may touch the selection more than
    // once; it matters only that listeners hear of it.
    QVERIFY(selected.count() >= 1);
    listMeasurements();
    controller.filterListByDate(range());
    QCOMPARE(tab->selectedIndex(), 0);
    QCOMPARE(controller.numberOfSelectedResults(), 0);
    QCOMPARE(controller.results()->rowCount(), 2);
    QVERIFY(!controller.results()->adapterAt(0)->isCal());
    QVERIFY(controller.results()->adapterAt(1)->logCut());
}

// A choice of every match is kept as the filter that found them, not as a list of records, which
// would mean reading all pages. It has to hold the search and date bounds but none of the paging.
void ResultsControllerTest::selectAllResultsNamesTheFilter() {
    Fixture fixture;
    for (int index = 0; index < 250; ++index) fixture.backend.results.add("m" + std::to_string(index));
    auto& controller = fixture.controller;
    QVariantMap options = range();
    options.insert("searchText", "m1");
    controller.filterListByDate(options);
    controller.goToNextPage();
    // An ordinary selection exists first, so that the checks below also show that the filter takes
    // its place.
    controller.selectResult(3);
    QSignalSpy changed(&controller, &ResultsController::numberOfSelectedResultsChanged);
    controller.selectAllResults();
    QCOMPARE(changed.count(), 1);
    // The fake backend reports all 250 ids whatever the search text, so the count stays at 250
    // although "m1" was searched for.
    QCOMPARE(controller.numberOfSelectedResults(), 250);
    QVERIFY(controller.results()->adapterAt(0)->isSelected());
    // The whole filter, not the page shown, and no record sent along.
    auto chosen = controller.selectedResults();
    QCOMPARE(chosen.genericrequest_size(), 0);
    QVERIFY(chosen.has_stored_results());
    QCOMPARE(chosen.stored_results().searchtext(), std::string("m1"));
    QCOMPARE(chosen.stored_results().datafrom(), std::string("2024-01-01T00:00:00+0000"));
    // Page 2 is on display, so the last request had an offset of 100 and a limit of 100. If those
    // were kept, the choice would name one page instead of every match.
    QCOMPARE(chosen.stored_results().page_limit(), 0u);
    QCOMPARE(chosen.stored_results().page_offset(), 0u);
    // A later query leaves the choice as it was; choosing one row ends it.
    controller.filterListByDate(range("1.2.2024"));
    // The newer query has no search text at all. Finding "m1" shows that the choice holds its own
    // copy of the filter and does not look at the current one.
    QCOMPARE(controller.selectedResults().stored_results().searchtext(), std::string("m1"));
    // Ticking a single row turns the choice back into a list of records, with just this one in it.
    controller.selectResult(0);
    QVERIFY(!controller.selectedResults().has_stored_results());
    QCOMPARE(controller.numberOfSelectedResults(), 1);
    controller.selectAllResults();
    controller.unselectAll();
    QVERIFY(!controller.selectedResults().has_stored_results());
    QCOMPARE(controller.numberOfSelectedResults(), 0);
}

// A filter cannot express "every match but one". Unticking a row therefore turns the choice into
// an explicit list of the rows on the page, less the one unticked.
void ResultsControllerTest::uncheckingARowOfEveryMatchKeepsTheRestOfThePage() {
    Fixture fixture;
    for (int index = 0; index < 150; ++index) fixture.backend.results.add("m" + std::to_string(index));
    auto& controller = fixture.controller;
    // Calibration results cannot be chosen by their filter.
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    controller.selectAllResults();
    QVERIFY(!controller.allMatchesSelected());
    QCOMPARE(controller.numberOfSelectedResults(), 0);

    controller.filterListByDate(range());
    controller.selectAllResults();
    QVERIFY(controller.allMatchesSelected());
    QCOMPARE(controller.numberOfSelectedResults(), 150);
    QSignalSpy changed(&controller, &ResultsController::numberOfSelectedResultsChanged);
    controller.unselectResult(7);
    QVERIFY(changed.count() >= 1);
    QVERIFY(!controller.allMatchesSelected());
    // The page has 100 rows, so 99 remain. The 50 matches on page 2 are no longer chosen, which is
    // why the count is not 149.
    QCOMPARE(controller.numberOfSelectedResults(), 99);
    QVERIFY(!controller.results()->adapterAt(7)->isSelected());
    QVERIFY(controller.results()->adapterAt(8)->isSelected());
    const auto chosen = controller.selectedResults();
    QVERIFY(!chosen.has_stored_results());
    const auto uuidOf = [](const ds::common::GenericRequest& entry) {
        ds::measurement::MeasurementResults record;
        entry.data().UnpackTo(&record);
        return record.header().itemuuid();
    };
    const std::string unchecked = uuidOf(controller.results()->adapterAt(7)->record());
    // The count alone could be right with the wrong row missing, so the ids are compared as well.
    for (const auto& entry : chosen.genericrequest()) QVERIFY(uuidOf(entry) != unchecked);
}

// The rows come in the order they are added: plain, logged, uptake, unclosed, closed. The row
// numbers in the checks depend on this order, so a new record belongs at the end.
void ResultsControllerTest::rowInformationOfMeasurements() {
    Fixture fixture;
    auto& plain = fixture.backend.results.add("plain");
    plain.set_comment("stored comment");
    auto& logged = fixture.backend.results.add("logged");
    logged.set_measurementlogsessionuuid("session-1");
    fixture.backend.logs.statuses["session-1"] = "INCOMPLETE";
    auto& uptake = fixture.backend.results.add("uptake");
    auto* oxygen = uptake.add_result()->mutable_riduridresult();
    oxygen->set_riduridvalue("3.25");
    oxygen->set_enddovalue("6.1");
    oxygen->set_endtempvalue("21.5");
    oxygen->set_referencetime("600");
    oxygen->set_totaltesttime("900");
    // Three samples, the second one refused: 15 s and 30 s apart.
    for (const auto& [value, time] : {std::pair{3.0, "2024-03-01T10:00:00"}, std::pair{3.5, "2024-03-01T10:00:15"},
                                      std::pair{4.0, "2024-03-01T10:00:45"}}) {
        auto* sample = oxygen->add_measurementvalues();
        sample->set_our_sour_value(value);
        sample->set_time(time);
    }
    // Listed while its close has not reached the backend; a closed whole run.
    fixture.backend.results.add("unclosed").set_measurementlogsessionuuid("session-2");
    // A session still marked RUNNING while its result is already listed is shown as cut, the same
    // as INCOMPLETE. Only COMPLETED leaves the row unmarked.
    fixture.backend.logs.statuses["session-2"] = "RUNNING";
    fixture.backend.results.add("closed").set_measurementlogsessionuuid("session-3");
    fixture.backend.logs.statuses["session-3"] = "COMPLETED";
    auto& controller = fixture.controller;
    controller.filterListByDate(range());

    QCOMPARE(controller.getMeasurementLogSessionUuid(0), QString());
    QCOMPARE(controller.getMeasurementLogSessionUuid(1), QString("session-1"));
    // The cut run is marked in its row; the others are not.
    QVERIFY(!controller.results()->adapterAt(0)->logCut());
    QVERIFY(controller.results()->adapterAt(1)->logCut());
    QVERIFY(!controller.results()->adapterAt(2)->logCut());
    QVERIFY(controller.results()->adapterAt(3)->logCut());
    QVERIFY(!controller.results()->adapterAt(4)->logCut());
    // A row beyond the list gives an empty string, the same answer as a measurement without a log
    // session.
    QCOMPARE(controller.getMeasurementLogSessionUuid(9), QString());
    // A result that is not an uptake measurement yields an empty map, which callers can test for
    // before reading any key.
    QVERIFY(controller.getRidUridMeasurementData(0).isEmpty());
    const QVariantMap uptakeData = controller.getRidUridMeasurementData(2);
    QCOMPARE(uptakeData.value("oursourvalue").toString(), QString("3.25"));
    QCOMPARE(uptakeData.value("currentdovalue").toString(), QString("6.1"));
    QCOMPARE(uptakeData.value("currenttempvalue").toString(), QString("21.5"));
    QCOMPARE(uptakeData.value("referencetime").toString(), QString("600"));
    QCOMPARE(uptakeData.value("totaltesttime").toString(), QString("900"));
    QCOMPARE(uptakeData.value("measurementvalues").toList(), (QVariantList{3.0, 3.5, 4.0}));
    // The seconds count from the first sample and not from the one before: 10:00:45 becomes 45,
    // although the gap to the second sample is 30. The list has one entry per value, in the same
    // order.
    QCOMPARE(uptakeData.value("sampleseconds").toList(), (QVariantList{0.0, 15.0, 45.0}));

    const auto shown = controller.measurementAt(0);
    QVERIFY(shown.has_value());
    QCOMPARE(shown->comment, QString("stored comment"));
    QCOMPARE(shown->sampleId, QString("sample-plain"));
    QCOMPARE(shown->userName, QString("user-plain"));
    QCOMPARE(shown->record.header().itemuuid(), std::string("plain"));
    // Five rows are listed, so 5 is the first number past the end.
    QVERIFY(!controller.measurementAt(5).has_value());
    // The fixture has no clock here, so the date is in ISO form and not in the day.month.year form
    // that the zone setting produces.
    QCOMPARE(controller.results()->adapterAt(0)->date(), QString("2024-03-01T10:00:00"));

    controller.selectResult(0);
    QVERIFY(!controller.selectionHasGenericMethod());
    controller.selectResult(1);
    // One row with a log session is enough to make the answer true, even with a plain measurement
    // selected beside it.
    QVERIFY(controller.selectionHasGenericMethod());
}

void ResultsControllerTest::calibrationRowsTakeTheSensorsSerial() {
    Fixture fixture;
    fixture.backend.sensors.add("dev-ph", sensorSettings<ds::sensorsetting::SensorSettingsPh>("PH-42"));
    addCalibration(fixture.backend, "c1", "dev-ph", ds::calibration::kPh, phPayload(3, false));
    auto& controller = fixture.controller;
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    QCOMPARE(controller.results()->rowCount(), 1);
    const auto row = controller.results()->adapterAt(0);
    QVERIFY(row->isCal());
    // The record says "stored-serial", so this value can only come from the sensor looked up by
    // its device id.
    QCOMPARE(row->sensorSerialNo(), QString("PH-42"));
    QCOMPARE(row->user(), QString("calibrator"));
    // The payload does have a comment, "ph payload", but the list row does not show it. It appears
    // only once the detail is opened.
    QCOMPARE(row->comment(), QString());
    ds::calibration::CalibrationResult record;
    QVERIFY(row->record().data().UnpackTo(&record));
    // addCalibration leaves this field unset. The controller copies it from the id inside the pH
    // payload while it loads the page.
    QCOMPARE(record.sensor_calibration_internal_id(), std::string("ph-internal"));
    // A calibration row has no measurement to hand out, so the result is empty rather than a
    // half-filled one.
    QVERIFY(!controller.measurementAt(0).has_value());
    QVERIFY(controller.getRidUridMeasurementData(0).isEmpty());
}

void ResultsControllerTest::calibrationRowOfARemovedSensorKeepsItsPage() {
    Fixture fixture;
    fixture.backend.sensors.add("dev-ph", sensorSettings<ds::sensorsetting::SensorSettingsPh>("PH-42"));
    // No sensor is ever added under this device id, so the lookup for the first row fails while
    // the second one succeeds.
    addCalibration(fixture.backend, "gone", "dev-removed", ds::calibration::kPh, phPayload(3, false));
    addCalibration(fixture.backend, "kept", "dev-ph", ds::calibration::kPh, phPayload(3, false));
    auto& controller = fixture.controller;
    QSignalSpy loaded(&controller, &ResultsController::newListModelDataChanged);
    StderrCapture capture;
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    const QStringList lines = capture.lines();
    // The failed lookup must not end the loading early: the list is announced once, with both
    // rows.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(controller.results()->rowCount(), 2);
    // Without the sensor, the serial stored in the calibration record is shown.
    QCOMPARE(controller.results()->adapterAt(0)->sensorSerialNo(), QString("stored-serial"));
    QCOMPARE(controller.results()->adapterAt(1)->sensorSerialNo(), QString("PH-42"));
    ds::calibration::CalibrationResult record;
    QVERIFY(controller.results()->adapterAt(0)->record().data().UnpackTo(&record));
    // The failed lookup also skips copying the payload's internal id, so the field remains empty
    // for this row.
    QVERIFY(record.sensor_calibration_internal_id().empty());
    QVERIFY(lines.join('\n').contains("fillModelWithData: GetASpecificKnownSensor interface failed !"));
}

// A page is read whole, or says what kept it, or rows of it, from being read: what the backend
// answered, or that it did not answer.
void ResultsControllerTest::anUnreadPageSaysWhy() {
    Fixture fixture;
    fixture.backend.results.add("a");
    fixture.backend.results.add("b");
    auto& controller = fixture.controller;
    QSignalSpy faults(&controller, &ResultsController::readFaultChanged);
    controller.filterListByDate(range());
    QCOMPARE(controller.results()->rowCount(), 2);
    QCOMPARE(controller.readFault(), QString());
    auto& results = fixture.backend.results;
    // Changes the backend's data under its mutex, because server threads may be reading it. The
    // lock ends with the call, before the next query, which would otherwise wait for it.
    const auto script = [&results](const std::function<void()>& change) {
        std::lock_guard<std::mutex> lock(results.mutex);
        change();
    };
    const auto kept = results.records.at("b");
    // The id stays in the listing and only the record is gone. The page is still found, but one of
    // its rows cannot be read.
    script([&] { results.records.erase("b"); });
    controller.filterListByDate(range());
    QCOMPARE(controller.readFault(), QString("Some results of this page could not be read."));
    script([&] { results.listingRefusal = "Db: Statement Error."; });
    controller.filterListByDate(range());
    QCOMPARE(controller.results()->rowCount(), 0);
    // When the listing itself is refused, the backend's own words follow the fixed text, and no
    // rows of the earlier page are left over.
    QCOMPARE(controller.readFault(), QString("The results could not be read: Db: Statement Error."));
    script([&] {
        results.listingRefusal.clear();
        results.records["b"] = kept;
    });
    controller.filterListByDate(range());
    QCOMPARE(controller.results()->rowCount(), 2);
    QCOMPARE(controller.readFault(), QString());
    fixture.backend.server->Shutdown(std::chrono::system_clock::now());
    // Waiting until the server has stopped makes sure that the next query meets no server at all,
    // not one that is still closing.
    fixture.backend.server->Wait();
    controller.filterListByDate(range());
    QCOMPARE(controller.results()->rowCount(), 0);
    QCOMPARE(controller.getMaxNumberOfResults(), 0);
    QCOMPARE(controller.readFault(), QString("The results could not be read: The backend did not answer."));
    // The four changes are: some rows unreadable, listing refused, cleared, no answer. The first
    // successful query is not among them, because the text was empty before and stayed empty.
    QCOMPARE(faults.count(), 4);
}

// Role 260 is the sample id, 264 the comment and 257 the date. The model under test holds a single
// row, so rows 3 and -1 lie outside it on either side.
void ResultsControllerTest::modelWritesOnlySampleIdAndComment_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("commentSignals");
    QTest::newRow("sample id") << 0 << 260 << "S-9" << true << 0;
    QTest::newRow("new comment") << 0 << 264 << "changed" << true << 1;
    // Writing the same comment is accepted and the model reports the change, but the adapter stays
    // silent because its value is the same.
    QTest::newRow("same comment") << 0 << 264 << "stored comment" << true << 0;
    QTest::newRow("date role") << 0 << 257 << "x" << false << 0;
    QTest::newRow("missing row") << 3 << 264 << "x" << false << 0;
    QTest::newRow("negative row") << -1 << 260 << "x" << false << 0;
}

// Uses the model and one adapter directly, without a backend, so a failure here points to the
// model itself.
void ResultsControllerTest::modelWritesOnlySampleIdAndComment() {
    QFETCH(int, row);
    QFETCH(int, role);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(int, commentSignals);
    ResultsListModel model;
    auto adapter = std::make_shared<ResultsAdapter>();
    adapter->setComment("stored comment");
    adapter->setSampleId("S-1");
    model.replaceRows({adapter});
    // Both spies are created after the row is filled, so the initial texts are not counted as
    // changes.
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy commentChanged(adapter.get(), &ResultsAdapter::commentChanged);
    QCOMPARE(model.setData(row, value, role), accepted);
    QCOMPARE(dataChanged.count(), accepted ? 1 : 0);
    QCOMPARE(commentChanged.count(), commentSignals);
    if (accepted) {
        QCOMPARE(model.data(model.index(row), role).toString(), value);
        // The third argument of dataChanged lists the roles. It names just the one written, so a
        // view does not have to refresh the others.
        QCOMPARE(dataChanged.first().at(2).value<QVector<int>>(), QVector<int>{role});
    }
    ResultsListModel empty;
    QVERIFY(!empty.setData(0, value, 264));
}

// The tester follows the model's signals and checks that they agree with its contents during the
// load and both selection changes. It is attached before the load for that reason, and reports
// through Qt Test.
void ResultsControllerTest::modelPassesTheItemModelTester() {
    Fixture fixture;
    for (int index = 0; index < 3; ++index) fixture.backend.results.add("m" + std::to_string(index));
    auto* model = fixture.controller.results();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fixture.controller.filterListByDate(range());
    fixture.controller.selectAll();
    fixture.controller.unselectAll();
    QCOMPARE(model->rowCount(), 3);
    // A flat list has no children, so a valid parent index must give 0. Returning 3 here would
    // make the model look like an endless tree.
    QCOMPARE(model->rowCount(model->index(0)), 0);
    // QML uses these values directly in bindings, so the type matters as well as the value: flags
    // must be bool and not a number or a text.
    QCOMPARE(model->data(model->index(0), 261).userType(), int(QMetaType::Bool));
    QCOMPARE(model->data(model->index(0), 263).userType(), int(QMetaType::QString));
    // Only the model's own roles carry data, and standard roles return an invalid value. Own roles
    // start above Qt::UserRole, which is 256.
    QVERIFY(!model->data(model->index(0), Qt::DisplayRole).isValid());
    QCOMPARE(model->roleNames().value(264), QByteArray("comment"));
    QCOMPARE(model->roleNames().value(265), QByteArray("storedMethodName"));
    QCOMPARE(model->roleNames().value(266), QByteArray("logCut"));
    QCOMPARE(model->data(model->index(0), 266).userType(), int(QMetaType::Bool));
    QCOMPARE(model->roleNames().size(), 10);
}

// Both rows store quality 2. With the flag on, that number is shown as it is; with it off, the
// standard rating turns it into 1.
void ResultsControllerTest::phDetail_data() {
    QTest::addColumn<bool>("hmk");
    QTest::addColumn<int>("sensorQuality");
    QTest::newRow("quality feature on") << true << 2;
    QTest::newRow("standard rating") << false << 1;
}

void ResultsControllerTest::phDetail() {
    QFETCH(bool, hmk);
    Fixture fixture;
    auto settings = sensorSettings<ds::sensorsetting::SensorSettingsPh>("PH-42", "my ph");
    // Comes from the sensor's settings and not from the calibration, so the check of
    // pHDecimalPoint shows that the detail reads both.
    settings.set_decimal_point(3);
    fixture.backend.sensors.add("dev-ph", settings);
    addCalibration(fixture.backend, "c1", "dev-ph", ds::calibration::kPh, phPayload(2, hmk));
    auto& controller = fixture.controller;
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    // The signals are watched only after the page is loaded, so the counts belong to opening the
    // detail.
    QSignalSpy ph(&controller, &ResultsController::selectedSensorIsPh);
    QSignalSpy loaded(&controller, &ResultsController::calibrationHistoryDataLoaded);
    QSignalSpy result(&controller, &ResultsController::calibResultChanged);
    controller.checkCalibrationSensorType(0);
    QCOMPARE(ph.count(), 1);
    // The first argument is the row that was opened. The finishing signal,
    // calibrationHistoryDataLoaded, carries the name of the type as its second argument.
    QCOMPARE(ph.first().at(0).toInt(), 0);
    QCOMPARE(result.count(), 1);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.first().at(1).toString(), QString("pH"));
    QTEST(controller.sensorQuality().toInt(), "sensorQuality");
    QCOMPARE(controller.sensorQualityHmk().toBool(), hmk);
    QCOMPARE(controller.isHmkCalibration(), hmk);
    // The quality of the calibration stays at the stored 2 in both data rows; only sensorQuality
    // depends on the flag.
    QCOMPARE(controller.quality(), 2);
    QCOMPARE(controller.slope(), -58.9);
    QCOMPARE(controller.calibResult().offset(), 1.5);
    QVERIFY(controller.calibResult().successful());
    QCOMPARE(controller.calibResult().calibPointsModel()->rowCount(), 1);
    QCOMPARE(controller.pHDecimalPoint(), 3);
    QCOMPARE(controller.sensorName(), QString("my ph"));
    QCOMPARE(controller.sensorSerial(), QString("PH-42"));
    QCOMPARE(controller.sensorModel(), QString("model-PH-42"));
    QCOMPARE(controller.sensorId(), QString("dev-ph"));
    QCOMPARE(controller.pHComment(), QString("ph payload"));
    QCOMPARE(controller.calibationHistryComment(), QString("ph payload"));
    QVERIFY(controller.isDefaultCalibration());
    QCOMPARE(controller.qmlPage(), TlEnums::QmlPageTypeInUi::KHistoryPage);
    // The pH payload here has no time of its own, so the creation time of the record is shown.
    QCOMPARE(controller.resultTime(), QString("2024-03-02T08:00:00+00:00"));
    QCOMPARE(controller.resultUser(), QString("calibrator"));
}

// Opens one record of each remaining type on the same controller. The order matters: some checks
// look at values left by the detail opened before, and the rows are numbered as they are added,
// from 0 for oxygen to 4 for the turbidity without points.
void ResultsControllerTest::detailPerType() {
    Fixture fixture;
    auto& backend = fixture.backend;
    backend.sensors.add("dev-o2", sensorSettings<ds::sensorsetting::SensorSettingsLyr>("O2-1"));
    backend.sensors.add("dev-cond", sensorSettings<ds::sensorsetting::SensorSettingsConductivity>("C-1"));
    backend.sensors.add("dev-turb", sensorSettings<ds::sensorsetting::SensorSettingsTurbidity>("T-1"));
    backend.sensors.add("dev-bod", sensorSettings<ds::sensorsetting::SensorSettingsBod>("B-1"));

    ds::o2cal::LyrCalibrationResult lyr;
    lyr.set_quality(ds::o2cal::kDoublePlus);
    lyr.mutable_lyr_calibration_details()->set_slope(0.97);
    // One day later than the record's creation stamp, so the check of resultTime can tell which of
    // the two was used.
    lyr.mutable_lyr_calibration_details()->set_ts("2024-03-03T09:00:00Z");
    lyr.mutable_lyr_calibration_details()->set_sensor_cap_serial("CAP-7");
    lyr.mutable_lyr_calibration_details()->set_comment("o2 payload");
    addCalibration(backend, "o2", "dev-o2", ds::calibration::kLyr, lyr);

    ds::condcal::CondCalibrationResultInfo cond;
    // An invalid conductivity calibration has to show as quality 0.
    cond.mutable_payload()->set_bvalid(false);
    cond.mutable_payload()->set_cellconstant(0.475);
    cond.mutable_payload()->set_calibstandard(1413);
    cond.mutable_payload()->set_calibstandardunit("uS/cm");
    cond.mutable_payload()->set_comment("cond payload");
    addCalibration(backend, "cond", "dev-cond", ds::calibration::kCond, cond);

    ds::measurement::vex::TurbidityCalibrationResultInfo turb;
    for (double standard : {1.0, 20.0, 0.5}) turb.mutable_payload()->add_cal_points()->set_standard_in_ntu(standard);
    turb.mutable_payload()->set_quality(2);
    turb.mutable_payload()->set_completed_at("2024-03-04T10:00:00Z");
    addCalibration(backend, "turb", "dev-turb", ds::calibration::kTurbidity, turb);

    ds::bodcal::BodCalibrationResultInfo bod;
    bod.mutable_payload()->set_bvalid(true);
    bod.mutable_payload()->set_cap_serial("BODCAP");
    bod.mutable_payload()->set_completedat("2024-03-05T11:00:00Z");
    addCalibration(backend, "bod", "dev-bod", ds::calibration::kBod, bod);

    // A payload with nothing set covers two edges at once: no calibration points and no completion
    // time.
    ds::measurement::vex::TurbidityCalibrationResultInfo noPoints;
    addCalibration(backend, "turb-empty", "dev-turb", ds::calibration::kTurbidity, noPoints);

    auto& controller = fixture.controller;
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    QSignalSpy o2(&controller, &ResultsController::selectedSensorIsO2);
    QSignalSpy condSignal(&controller, &ResultsController::selectedSensorIsCond);
    QSignalSpy turbSignal(&controller, &ResultsController::selectedSensorIsTurbidity);
    QSignalSpy loaded(&controller, &ResultsController::calibrationHistoryDataLoaded);

    // A comment written into the row wins over the stored one.
    controller.results()->setData(0, QString("row comment"), 264);
    controller.checkCalibrationSensorType(0);
    QCOMPARE(o2.count(), 1);
    QCOMPARE(loaded.last().at(1).toString(), QString("LYR_Oxygen"));
    // The payload says "o2 payload", but the row was given another comment just before. Both the
    // oxygen comment and the general one must show the text of the row.
    QCOMPARE(controller.o2Comment(), QString("row comment"));
    QCOMPARE(controller.calibationHistryComment(), QString("row comment"));
    QCOMPARE(controller.calibO2slope(), 0.97);
    QCOMPARE(controller.calibO2quality(), 2);
    QCOMPARE(controller.sensorCapSerial(), QString("CAP-7"));
    QCOMPARE(controller.resultTime(), QString("2024-03-03T09:00:00Z"));
    QCOMPARE(controller.sensorQuality().toInt(), int(TlEnums::SensorStandardQualityType::TwoPlusQuality));
    QCOMPARE(controller.sensorQualityHmk().toBool(), false);

    controller.checkCalibrationSensorType(1);
    QCOMPARE(condSignal.count(), 1);
    QCOMPARE(loaded.last().at(1).toString(), QString("Conductivity"));
    QCOMPARE(controller.quality(), 0);
    QCOMPARE(controller.cellConstant(), 0.475);
    QCOMPARE(controller.standard(), 1413.0);
    QCOMPARE(controller.standardUnit(), QString("uS/cm"));
    QCOMPARE(controller.condComment(), QString("cond payload"));
    QCOMPARE(controller.sensorSerial(), QString("C-1"));

    controller.checkCalibrationSensorType(2);
    QCOMPARE(turbSignal.count(), 1);
    QCOMPARE(loaded.last().at(1).toString(), QString("Turbidity"));
    QCOMPARE(controller.calibrationPointCount(), 3);
    // The standards appear in the order they were measured, without sorting and without trailing
    // zeros, followed by one unit for all of them.
    QCOMPARE(controller.standardsText(), QString("1 / 20 / 0.5 FNU"));
    QCOMPARE(controller.resultTime(), QString("2024-03-04T10:00:00Z"));
    // Opening a turbidity record does not reset the conductivity values, so the cell constant of
    // the detail before is still there. A reader should go by the type that was signalled.
    QCOMPARE(controller.cellConstant(), 0.475);

    controller.checkCalibrationSensorType(3);
    // A BOD sensor goes through the oxygen signal and carries the oxygen type name, so the second
    // count here belongs to row 3.
    QCOMPARE(o2.count(), 2);
    QCOMPARE(o2.last().at(0).toInt(), 3);
    QCOMPARE(loaded.last().at(1).toString(), QString("LYR_Oxygen"));
    // The BOD payload has no slope, and -1 is shown in its place. A valid BOD calibration counts
    // as quality 3.
    QCOMPARE(controller.slope(), -1.0);
    QCOMPARE(controller.quality(), 3);
    QCOMPARE(controller.sensorCapSerial(), QString("BODCAP"));
    QCOMPARE(controller.o2CalibrationComment(), controller.o2Comment());

    controller.checkCalibrationSensorType(4);
    QCOMPARE(controller.calibrationPointCount(), 0);
    // Without points the text is empty; the unit does not appear on its own.
    QCOMPARE(controller.standardsText(), QString());
    // The turbidity record without a completion time keeps the time it was created.
    QCOMPARE(controller.resultTime(), QString("2024-03-02T08:00:00+00:00"));

    // There is no row 12, so the count stays at the five details opened before.
    controller.checkCalibrationSensorType(12);
    QCOMPARE(loaded.count(), 5);
}

void ResultsControllerTest::detailFailureKeepsThePopupClosed() {
    Fixture fixture;
    addCalibration(fixture.backend, "c1", "dev-ph", ds::calibration::kPh, phPayload(2, false));
    fixture.backend.sensors.add("dev-ph", sensorSettings<ds::sensorsetting::SensorSettingsPh>("PH-42"));
    auto& controller = fixture.controller;
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));
    // The sensor disappears between listing the page and opening the detail, so the list loads
    // normally and only the settings call fails.
    fixture.backend.sensors.sensors.clear();
    QSignalSpy ph(&controller, &ResultsController::selectedSensorIsPh);
    StderrCapture capture;
    controller.checkCalibrationSensorType(0);
    const QStringList lines = capture.lines();
    // The signal for the sensor type is what opens the popup, so it must not come when the
    // settings are missing. The user name is filled all the same, as it comes from the record.
    QCOMPARE(ph.count(), 0);
    QCOMPARE(controller.resultUser(), QString("calibrator"));
    QVERIFY(lines.join('\n').contains(
        "ResultsController::checkCalibrationSensorType GetSettingOfSpecificKnownSensor grpc failed !"));
}

// The comment is loaded only when exactly one row is selected. The rows are pH "first", pH
// "second" and conductivity, in that order.
void ResultsControllerTest::calibrationCommentUsesTheOneSelectedRow() {
    Fixture fixture;
    auto& backend = fixture.backend;
    backend.sensors.add("dev-ph", sensorSettings<ds::sensorsetting::SensorSettingsPh>("PH-42"));
    backend.sensors.add("dev-cond", sensorSettings<ds::sensorsetting::SensorSettingsConductivity>("C-1"));
    addCalibration(backend, "p0", "dev-ph", ds::calibration::kPh, phPayload(2, false, "first"));
    addCalibration(backend, "p1", "dev-ph", ds::calibration::kPh, phPayload(2, false, "second"));
    ds::condcal::CondCalibrationResultInfo cond;
    cond.mutable_payload()->set_comment("cond comment");
    addCalibration(backend, "c2", "dev-cond", ds::calibration::kCond, cond);
    auto& controller = fixture.controller;
    controller.filterListByDate(range("1.1.2024", "31.12.2024", 1));

    controller.getCalibrationComment(0);
    // With nothing selected the type is "all", the same answer as for several rows.
    QCOMPARE(controller.calibrationHistoryType(), QString("all"));
    controller.selectResult(2);
    // Row 7 does not exist. The call still succeeds, because the one selected row is used and not
    // the argument.
    controller.getCalibrationComment(7);
    // The type is called "Cond" here, whereas the detail signal says "Conductivity"; the two names
    // are not interchangeable.
    QCOMPARE(controller.calibrationHistoryType(), QString("Cond"));
    QCOMPARE(controller.condComment(), QString("cond comment"));
    QCOMPARE(controller.condCalibrationComment(), QString("cond comment"));
    QCOMPARE(controller.sensorSerial(), QString("C-1"));
    controller.selectResult(0);
    controller.getCalibrationComment(0);
    QCOMPARE(controller.calibrationHistoryType(), QString("all"));
    controller.unselectResult(2);
    controller.getCalibrationComment(0);
    QCOMPARE(controller.calibrationHistoryType(), QString("pH"));
    // Row 0 is the only one left after row 2 was unselected, so its comment is loaded and not that
    // of the other pH record.
    QCOMPARE(controller.pHComment(), QString("first"));
}

void ResultsControllerTest::commentsAndSampleIdsWrittenBack() {
    Fixture fixture;
    for (int index = 0; index < 3; ++index) fixture.backend.results.add("m" + std::to_string(index)).set_comment("c");
    auto& controller = fixture.controller;
    controller.filterListByDate(range());
    // With no row selected there is nothing to write to, so the empty sample id in the controller
    // must not overwrite row 0.
    controller.updateSampleIdInModel();
    QCOMPARE(controller.results()->adapterAt(0)->sampleId(), QString("sample-m0"));

    controller.getMeasurmentIdComment();
    QCOMPARE(controller.sampleId(), QString());
    controller.selectResult(1);
    controller.getMeasurmentIdComment();
    QCOMPARE(controller.sampleId(), QString("sample-m1"));
    QCOMPARE(controller.commentMeasurment(), QString("c"));
    controller.selectResult(2);
    controller.getMeasurmentIdComment();
    // A second selected row empties both fields again, so that the texts of row 1 are not taken
    // for those of both.
    QCOMPARE(controller.sampleId(), QString());
    QCOMPARE(controller.commentMeasurment(), QString());
    // Given a row number, the call loads that row whatever the selection is.
    controller.getMeasurmentIdComment(2);
    QCOMPARE(controller.sampleId(), QString("sample-m2"));

    controller.setIdResult("new id");
    controller.setComment("new comment");
    // Both updates write to every selected row, so one edit here changes rows 1 and 2 and leaves
    // row 0 alone.
    controller.updateSampleIdInModel();
    controller.updateCommentInModel();
    for (int row : {1, 2}) {
        QCOMPARE(controller.results()->adapterAt(row)->sampleId(), QString("new id"));
        QCOMPARE(controller.results()->adapterAt(row)->comment(), QString("new comment"));
    }
    QCOMPARE(controller.results()->adapterAt(0)->comment(), QString("c"));
    // The row's record keeps its texts; the selection, which an export sends, holds the saved ones.
    const auto shown = controller.measurementAt(1);
    QCOMPARE(shown->record.comment(), std::string("c"));
    QCOMPARE(shown->comment, QString("new comment"));
    const auto selected = controller.selectedResults();
    QCOMPARE(selected.genericrequest_size(), 2);
    for (const auto& entry : selected.genericrequest()) {
        ds::measurement::MeasurementResults record;
        QVERIFY(entry.data().UnpackTo(&record));
        // Both copies in the selection must carry the new texts, or the selection would disagree
        // with what the rows show.
        QCOMPARE(record.comment(), std::string("new comment"));
        QCOMPARE(record.sample_id(), std::string("new id"));
    }
}

void ResultsControllerTest::csvSettingsSave() {
    Fixture fixture;
    auto& controller = fixture.controller;
    QSignalSpy outcome(&controller, &ResultsController::csvImportSettingUpdatestaus);
    // The same character cannot serve as both separator and decimal point, since a number such as
    // 1,5 would fall apart into two fields. The pair is refused before the backend is called,
    // hence the 0 updates below.
    controller.updateCSVExportSettings("COMMA", "COMMA");
    QCOMPARE(outcome.count(), 1);
    QCOMPARE(outcome.last().at(0).toBool(), false);
    QCOMPARE(outcome.last().at(1).toString(), QString("Separator and decimal point can't be the same!"));
    QCOMPARE(fixture.backend.settings.updates, 0);

    // The values are read inside the slot, because a listener reacting to the success signal must
    // already find the new settings in the controller.
    QString separatorAtSignal, decimalAtSignal;
    connect(&controller, &ResultsController::csvImportSettingUpdatestaus, this, [&] {
        separatorAtSignal = controller.csvSeperator();
        decimalAtSignal = controller.csvDecimalPoint();
    });
    controller.updateCSVExportSettings("SEMICOLON", "COMMA");
    QCOMPARE(outcome.last().at(0).toBool(), true);
    QCOMPARE(outcome.last().at(1).toString(), QString("Success"));
    QCOMPARE(separatorAtSignal, QString("SEMICOLON"));
    QCOMPARE(decimalAtSignal, QString("COMMA"));
    QCOMPARE(fixture.backend.settings.stored.separator(), std::string("SEMICOLON"));

    fixture.backend.settings.refuse = true;
    StderrCapture capture;
    controller.updateCSVExportSettings("PIPE", "DOT");
    const QStringList lines = capture.lines();
    QCOMPARE(outcome.last().at(0).toBool(), false);
    QCOMPARE(outcome.last().at(1).toString(), QString("CSV import setting update failed !"));
    // A refused save leaves the last accepted separator in place, so the controller keeps matching
    // what the backend has stored.
    QCOMPARE(controller.csvSeperator(), QString("SEMICOLON"));
    QVERIFY(lines.join('\n').contains("ResultsController::UpdateCSVExportSettings grpc failed !"));
}

void ResultsControllerTest::csvSettingsLoad() {
    Fixture fixture;
    auto& controller = fixture.controller;
    fixture.backend.settings.stored.set_separator("TABULATOR");
    fixture.backend.settings.stored.set_decimalpoint("DOT");
    // Both lists are moved to the first entry, so the indexes expected below can only come from
    // loading.
    controller.csvSeperatorModel()->setSelectedIndex(0);
    controller.csvDecimalPointModel()->setSelectedIndex(0);
    controller.getCSVExportSettings();
    QCOMPARE(controller.csvSeperatorModel()->selectedIndex(), 2);
    QCOMPARE(controller.csvDecimalPointModel()->selectedIndex(), 1);
    QCOMPARE(controller.csvSeperator(), QString("TABULATOR"));

    fixture.backend.settings.stored.set_separator("HASH");
    controller.getCSVExportSettings();
    // "HASH" is not one of the listed separators. The list stays where it was, at the tabulator,
    // while the text takes the stored value, so the two can differ.
    QCOMPARE(controller.csvSeperatorModel()->selectedIndex(), 2);
    QCOMPARE(controller.csvSeperator(), QString("HASH"));

    // No backend: the error line and nothing changed.
    ResultsController offline(nullptr, nullptr, nullptr, nullptr, nullptr, "127.0.0.1:1");
    // Standard error is captured from here on, after the controller is built, so the output
    // examined belongs to the failing call.
    StderrCapture capture;
    offline.getCSVExportSettings();
    QVERIFY(capture.lines().join('\n').contains("ResultsController::GetCSVExportSettings grpc failed !"));
    QCOMPARE(offline.csvSeperator(), QString());
}

void ResultsControllerTest::csvCharacterForId_data() {
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("character");
    QTest::newRow("comma") << "COMMA" << ",";
    QTest::newRow("semicolon") << "SEMICOLON" << ";";
    // The tabulator is given as two visible characters, a backslash and a t, not as the control
    // character. The size check in the test guards this difference.
    QTest::newRow("tabulator") << "TABULATOR" << "\\t";
    QTest::newRow("pipe") << "PIPE" << "|";
    QTest::newRow("dot") << "DOT" << ".";
    // An unlisted identifier comes back unchanged, so the caller still has something to show.
    QTest::newRow("unlisted") << "HASH" << "HASH";
}

void ResultsControllerTest::csvCharacterForId() {
    QFETCH(QString, identifier);
    QTEST(ResultsController::csvCharacterForId(identifier), "character");
    QCOMPARE(ResultsController::csvCharacterForId("TABULATOR").size(), 2);
}

void ResultsControllerTest::languageChangeKeepsSelections() {
    // Built without the fixture, because the fixture already applies the language and the empty
    // state before that could not be seen.
    ResultsController controller(nullptr, nullptr, nullptr, nullptr, nullptr, "127.0.0.1:1");
    QCOMPARE(controller.csvSeperatorModel()->rowCount(), 0);
    controller.onLanguageChanged();
    QCOMPARE(controller.csvSeperatorModel()->rowCount(), 4);
    QCOMPARE(controller.csvDecimalPointModel()->rowCount(), 2);
    QCOMPARE(controller.historyTypeOfDataModel()->rowCount(), 2);
    // The first fill also chooses the defaults: the tabulator, the dot and the measurements.
    QCOMPARE(controller.csvSeperatorModel()->selectedIndex(), 2);
    QCOMPARE(controller.csvDecimalPointModel()->selectedIndex(), 1);
    QCOMPARE(controller.historyTypeOfDataModel()->selectedIndex(), 0);
    QCOMPARE(controller.historyTypeOfDataModel()->selectedValue().toMap().value("id").toString(), QString("MEASUREMENT"));
    controller.csvSeperatorModel()->setSelectedIndex(1);
    controller.historyTypeOfDataModel()->setSelectedIndex(1);
    controller.onLanguageChanged();
    // Still 4 rows after a second call: the entries are replaced and not appended. The chosen
    // indexes survive the refill instead of falling back to the defaults.
    QCOMPARE(controller.csvSeperatorModel()->rowCount(), 4);
    QCOMPARE(controller.csvSeperatorModel()->selectedIndex(), 1);
    QCOMPARE(controller.historyTypeOfDataModel()->selectedIndex(), 1);
}

void ResultsControllerTest::registryIsOneObject() {
    auto* registry = TessaroControllerRegistry::instance();
    QCOMPARE(TessaroControllerRegistry::instance(), registry);
    QObject controller;
    QSignalSpy changed(registry, &TessaroControllerRegistry::resultsChanged);
    registry->setResults(&controller);
    // Setting the same object again is no change and gives no signal, which is why the count below
    // is 1.
    registry->setResults(&controller);
    QCOMPARE(changed.count(), 1);
    // The registry outlives this function while the controller is a local object, so the pointer
    // has to be cleared before it dangles.
    registry->setResults(nullptr);
    QCOMPARE(changed.count(), 2);
}

// The module hands its pointers to the registry and logs one line per slot. The lines between the
// opening and closing message are counted, so a new slot changes the number expected here.
void ResultsControllerTest::moduleValidatesTwentyTwoSlots() {
    QObject sensors, other;
    TessaroControllerModule module(nullptr);
    // The setters return the module, so the calls can be chained. 22 slots get an object and the
    // method editor is explicitly null. One object may fill several slots.
    module.setSensorsData(&sensors).setSensorManager(&sensors).setFreeMeas(&other).setPhCalibrationSettings(&other)
        .setPhCalibrationExe(&other).setO2CalibrationSettings(&other).setO2CalibrationExe(&other)
        .setCondCalibrationSettings(&other).setCondCalibrationExe(&other).setTurbCalibrationSettings(&other)
        .setTurbCalibrationExe(&other).setRidUridMethodSetting(&other).setRidUridMeasurement(&other)
        .setMethodList(&other).setResults(&other).setSensorSetting(&other).setMiscSettings(&other)
        .setTemperature(&other).setDevFeatures(&other).setPdfExport(&other).setWirelessSensorCtrl(&other)
        .setAppConstants(&other).setMethodEditor(nullptr);
    debugLines.clear();
    // The earlier handler is kept and restored before the first check, because a failing check
    // returns from the function at once and would leave the collecting handler installed.
    const QtMessageHandler previous = qInstallMessageHandler(collectMessages);
    module.initializeControllers();
    qInstallMessageHandler(previous);
    // Debug messages have type 0, so the line looked for is "0|Validating tessaro controllers...".
    // A line that was not logged gives an index of -1, which the check below catches.
    const int first = debugLines.indexOf(QString("%1|Validating tessaro controllers...").arg(QtDebugMsg));
    const int last = debugLines.indexOf(QString("%1|Tessaro controller validation complete").arg(QtDebugMsg));
    QVERIFY(first >= 0 && last > first);
    // Lines strictly between the two markers: with the first at index 0 and the last at 23, 23 - 0
    // - 1 gives 22.
    QCOMPARE(last - first - 1, 22);
    for (int index = first + 1; index < last; ++index) QVERIFY2(debugLines[index].contains("  [OK]"), qPrintable(debugLines[index]));
    QCOMPARE(debugLines.filter("[MISSING]").size(), 0);
    auto* registry = TessaroControllerRegistry::instance();
    QCOMPARE(registry->sensorsData(), &sensors);
    QCOMPARE(registry->sensorManager(), &sensors);
    // The editor is null and yet no line reported it missing, so this slot is optional.
    QCOMPARE(registry->methodEditor(), nullptr);

    // Emptied again: every slot but the method editor's is reported missing.
    TessaroControllerModule empty(nullptr);
    debugLines.clear();
    qInstallMessageHandler(collectMessages);
    empty.initializeControllers();
    qInstallMessageHandler(previous);
    QCOMPARE(debugLines.filter("[MISSING]").size(), 22);
    // The empty module overwrites the slots with null. That also removes the pointers to the local
    // objects, which end with this function.
    QCOMPARE(registry->sensorsData(), nullptr);
}

// Runs the tests with a QCoreApplication, so no window system is needed. The moc output has to be
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(ResultsControllerTest)
#include "ResultsControllerTest.moc"
