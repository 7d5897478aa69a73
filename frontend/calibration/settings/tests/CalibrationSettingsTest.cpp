/*
 * Checks the models behind the calibration settings pages without a window or a backend:
 * temperature units, the pH calibration result, the buffer list with its step states, and the
 * buffer editor. Protobuf messages built in the tests go in through the setters, and the texts,
 * roles and signals that QML would see are compared on the way out. The editor's requests are
 * caught by a recorder instead of being sent, so a test can play the reply itself. Each test
 * builds its own objects, so no order between the tests is needed.
 */
#include "frontend/calibration/settings/BufferAdapter.h"
#include "frontend/calibration/settings/BufferCreateEditModel.h"
#include "frontend/calibration/settings/BufferListModel.h"
#include "frontend/calibration/settings/CalibrationResultPoints.h"
#include "frontend/calibration/settings/PhCalibResult.h"
#include "frontend/calibration/settings/TemperatureController.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A buffer with one reference point.
proto::korvane::ds::phcal::PhBuffer buffer(const std::string& uuid, const std::string& name, double ph,
                                           bool predefined = false) {
    // The reference index is left unset and reads as 0, which makes the single point at 25 °C the
    // reference.
    proto::korvane::ds::phcal::PhBuffer message;
    message.mutable_header()->set_itemuuid(uuid);
    message.mutable_header()->set_name(name);
    message.set_predefined(predefined);
    auto* point = message.add_bufferpoints();
    point->set_phvalue(ph);
    point->set_tempincelsius(25.0);
    return message;
}

using States = QList<QPair<int, int>>;

// What the editor reports: its states with their index, and the requests it hands on.
struct EditorRecord {
    // The lambdas hold `this` and the connections have no receiver, so a record must stay where it
    // was built, and the model must not signal once the record is gone. The tests declare it right
    // after the model and don't copy it.
    explicit EditorRecord(BufferCreateEditModel& model) {
        QObject::connect(&model, &BufferCreateEditModel::checkState,
                         [this](BufferCreateEditModel::BufferReponseState state, int index) {
                             states.append({static_cast<int>(state), index});
                         });
        QObject::connect(&model, &BufferCreateEditModel::createNewBuffer,
                         [this](const proto::korvane::ds::phcal::PhBuffer& buffer) { created.push_back(buffer); });
        QObject::connect(&model, &BufferCreateEditModel::editBuffer,
                         [this](const proto::korvane::ds::phcal::PhBuffer& buffer) { edited.push_back(buffer); });
        QObject::connect(&model, &BufferCreateEditModel::readSpecificPhBufferData,
                         [this](const QString& uuid) { reads.append(uuid); });
    }
    // The second number is an index, or -1 for a state that concerns the buffer as a whole.
    QList<QPair<int, int>> states;
    std::vector<proto::korvane::ds::phcal::PhBuffer> created, edited;
    QStringList reads;
};

// Writes the rows' temperature and pH texts; an empty pH text leaves it unset.
void fillRows(BufferCreateEditModel& model, const QList<QPair<QString, QString>>& rows) {
    while (model.rowCount() < rows.size()) model.addNewBufferPoint();
    while (model.rowCount() > rows.size()) model.removeEntry(model.rowCount() - 1);
    // The row count has been matched above, so indexing stays within the points. The texts are
    // written in the order given, with no sorting here.
    for (int i = 0; i < rows.size(); ++i) {
        model.points()[static_cast<std::size_t>(i)]->setBufferTemp(rows[i].first);
        model.points()[static_cast<std::size_t>(i)]->setBufferValue(rows[i].second);
    }
}

}  // namespace

class CalibrationSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void convertsByTheProvidersUnit_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("celsius");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("unit");
        // 25 x 9/5 + 32 = 77. At -40 both scales agree, and 0 shows the offset alone.
        QTest::newRow("fahrenheit 25") << 2 << 25.0 << 77.0 << QStringLiteral("°F");
        QTest::newRow("fahrenheit -40") << 2 << -40.0 << -40.0 << QStringLiteral("°F");
        QTest::newRow("fahrenheit 0") << 2 << 0.0 << 32.0 << QStringLiteral("°F");
        QTest::newRow("celsius") << 1 << 25.0 << 25.0 << QStringLiteral("°C");
        // With a code that is neither 1 nor 2 the value passes through unconverted and the unit is
        // empty.
        QTest::newRow("unknown") << 0 << 25.0 << 25.0 << QString();
    }
    void convertsByTheProvidersUnit() {
        QFETCH(int, code);
        QFETCH(double, celsius);
        QFETCH(double, expected);
        QFETCH(QString, unit);
        TemperatureController controller(nullptr, [code] { return code; });
        QCOMPARE(controller.temperatureValue(celsius), expected);
        QCOMPARE(controller.temperatureUnit(), unit);
    }

    void unitChangeSignalsOnlyOnChange() {
        int code = 1;
        // Captured by reference, so that the assignment below changes what the provider returns,
        // as a changed configuration would.
        TemperatureController controller(nullptr, [&code] { return code; });
        QSignalSpy changed(&controller, &TemperatureController::temperatureUnitChanged);
        code = 2;
        controller.onTemperatureConfigUpdated();
        // The second update finds the same unit and must stay silent, hence one signal for two
        // calls.
        controller.onTemperatureConfigUpdated();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(controller.temperatureUnit(), QStringLiteral("°F"));
    }

    // A stored Celsius text in the unit, keeping its decimals; Celsius without a known unit.
    void celsiusTextsInTheUnit_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("celsius");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fahrenheit") << 2 << "25" << "77 °F";
        // 20.5 x 9/5 + 32 = 68.9, shown with the one decimal of the input. The next row keeps two
        // decimals in the same way.
        QTest::newRow("fahrenheit, decimals") << 2 << "20.5" << "68.9 °F";
        QTest::newRow("fahrenheit, below zero") << 2 << "-40.00" << "-40.00 °F";
        QTest::newRow("celsius") << 1 << "25" << "25 °C";
        // Unlike `temperatureUnit`, which is empty for an unknown code, the text falls back to °C,
        // because the stored value is Celsius.
        QTest::newRow("unknown unit") << 0 << "25" << "25 °C";
        // Text that can't be converted is kept as it is and still gets the unit; an empty text
        // stays empty, without one.
        QTest::newRow("not a number") << 2 << "n/a" << "n/a °F";
        QTest::newRow("empty") << 2 << "" << "";
    }
    void celsiusTextsInTheUnit() {
        QFETCH(int, code);
        QFETCH(QString, celsius);
        TemperatureController controller(nullptr, [code] { return code; });
        QTEST(controller.celsiusTextWithUnit(celsius), "shown");
        // Without a controller the text stays Celsius.
        if (!celsius.isEmpty()) {
            // This static form returns the bare text; the unit comes from `unitTextOf`.
            QCOMPARE(TemperatureController::celsiusTextIn(nullptr, celsius), celsius);
            QCOMPARE(TemperatureController::unitTextOf(nullptr), QStringLiteral("°C"));
        }
    }

    // The instrument settings' units as provider codes: the two known ones, else unrecognised.
    void settingsUnitsAsProviderCodes() {
        QCOMPARE(TemperatureController::unitCodeOf(1), 1);
        QCOMPARE(TemperatureController::unitCodeOf(2), 2);
        QCOMPARE(TemperatureController::unitCodeOf(0), 0);
        QCOMPARE(TemperatureController::unitCodeOf(3), 0);
        QCOMPARE(TemperatureController::unitCodeOf(-1), 0);
    }

    // Quality is a whole number; copies share their points; the properties reach QML by name.
    void phResultQualityAndSharedPoints() {
        auto points = std::make_shared<CalibrationResultPoints>();
        PhCalibResult result(points);
        result.setQuality(3.9);
        // The fraction is cut towards zero, not rounded or floored: 3.9 gives 3, and -1.5 gives -1
        // where a floor would give -2.
        QCOMPARE(result.quality(), 3.0);
        result.setQuality(-1.5);
        QCOMPARE(result.quality(), -1.0);
        result.setSlope(-58.9);
        result.setComment("buffers fresh");
        // Copied before the points are appended, so the three rows seen through the copy prove
        // that both hold the same points object.
        const PhCalibResult copy = result;
        std::vector<CalibrationResultPoints::CalibPoint> input(3);
        input[2].set_assumed_ph_value(10.01);
        points->append(input);
        QCOMPARE(copy.calibPointsModel(), points.get());
        QCOMPARE(copy.calibPointsModel()->rowCount(), 3);
        QCOMPARE(copy.slope(), -58.9);
        QCOMPARE(copy.comment(), QString("buffers fresh"));
        QCOMPARE(PhCalibResult().calibPointsModel(), nullptr);

        const QVariant value = QVariant::fromValue(copy);
        // The type name is what QML and queued signals know the value by.
        QCOMPARE(value.typeName(), "PhCalibResult");
        const QMetaObject& meta = PhCalibResult::staticMetaObject;
        const char* const names[] = {"successful", "hmk_calibration", "slope", "offset", "quality", "comment",
                                     "calibPointsModel"};
        // The loop below compares names by position, so adding or reordering a property of the
        // gadget has to be followed here.
        QCOMPARE(meta.propertyCount(), 7);
        for (int i = 0; i < 7; ++i) QCOMPARE(meta.property(i).name(), names[i]);
        PhCalibResult written;
        // Index 4 is "quality" in the list above. Writing 2.7 reads back as 2, so a write through
        // the meta-object is cut like a direct one.
        QVERIFY(meta.property(4).writeOnGadget(&written, 2.7));
        QCOMPARE(meta.property(4).readOnGadget(&written).toDouble(), 2.0);
    }

    // A buffer's reference point and its points as text; a negative stored temperature is unset.
    void bufferShowsItsReferenceAndPoints() {
        proto::korvane::ds::phcal::PhBuffer buffer;
        buffer.mutable_header()->set_name("Own 4.01");
        buffer.mutable_header()->set_itemuuid("b-1");
        buffer.mutable_header()->set_itemversionuuid("b-1-v2");
        buffer.mutable_header()->set_version("2");
        const double points[][2] = {{4.0, 25.0}, {4.01, 30.0}, {4.02, -5.0}};
        for (const auto& p : points) {
            auto* point = buffer.add_bufferpoints();
            point->set_phvalue(p[0]);
            point->set_tempincelsius(p[1]);
        }
        // Selects the second point, so the default texts come from 4.01 at 30 °C and not from the
        // first point.
        buffer.set_refrencebufferpointindex(1);
        BufferAdapter adapter;
        adapter.setBuffer(buffer);
        QCOMPARE(adapter.bufferName(), QString("Own 4.01"));
        QCOMPARE(adapter.defaultValue(), QString("4.010"));
        QCOMPARE(adapter.defaultTemp(), QString("30"));
        QCOMPARE(adapter.defaultValueIndex(), QString("1"));
        QCOMPARE(adapter.uuidVersion(), QString("b-1-v2"));
        QCOMPARE(adapter.version(), QString("2"));
        BufferPointModel& model = *adapter.pointModel();
        // The tester watches the model's signals and calls its methods for consistency, and
        // reports a violation as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.bufferPointAt(0)->bufferValue(), QString("4.000"));
        QCOMPARE(model.bufferPointAt(0)->bufferTemp(), QString("25"));
        QCOMPARE(model.bufferPointAt(1)->bufferValue(), QString("4.010"));
        // The stored -5 °C counts as unset, and the point stays in the list.
        QCOMPARE(model.bufferPointAt(2)->bufferTemp(), QString("nan"));
        QVERIFY(!model.bufferPointAt(2)->isTempValid());
        QCOMPARE(model.data(model.index(1), BufferPointModel::BufferPointRole).value<BufferPointAdapter*>(),
                 model.bufferPointAt(1).get());
        QVERIFY(!model.data(model.index(1), BufferPointModel::BufferPointRole + 1).isValid());
        QCOMPARE(model.roleNames().value(BufferPointModel::BufferPointRole), QByteArray("bufferPoint"));
        // An index past the end yields a usable point that reads "nan" instead of a null pointer,
        // and the model doesn't grow by it.
        const auto outside = model.bufferPointAt(5);
        QCOMPARE(outside->bufferValue(), QString("nan"));
        QCOMPARE(outside->bufferTemp(), QString("nan"));
        QCOMPARE(model.rowCount(), 3);

        // Without its reference point (an empty buffer from a failed read) it reads "nan".
        BufferAdapter empty;
        empty.setBuffer({});
        QCOMPARE(empty.defaultValue(), QString("nan"));
        QCOMPARE(empty.defaultTemp(), QString("nan"));
        QCOMPARE(empty.pointModel()->rowCount(), 0);
    }

    // The step flags follow the order of the reports; every report emits the four signals.
    void bufferStepFlagsFollowTheReports_data() {
        // A list and not a single code, because the flags depend on what was reported before.
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("failed");
        // Both 21 and 6 end the step as finished.
        QTest::newRow("21") << QList<int>{21} << false << true << false;
        QTest::newRow("6") << QList<int>{6} << false << true << false;
        // The 19 takes back the finished flag set by 21 and puts the step back to running, now
        // marked failed.
        QTest::newRow("21, 19") << QList<int>{21, 19} << true << false << true;
        // The 3 ends the running state but leaves the failed mark, and it does not count as
        // finished.
        QTest::newRow("21, 19, 3") << QList<int>{21, 19, 3} << false << false << true;
        QTest::newRow("16") << QList<int>{16} << true << false << true;
        QTest::newRow("20, 21") << QList<int>{20, 21} << false << true << false;
    }
    void bufferStepFlagsFollowTheReports() {
        QFETCH(QList<int>, statuses);
        QFETCH(bool, running);
        QFETCH(bool, finished);
        QFETCH(bool, failed);
        BufferAdapter adapter;
        // A new adapter counts as running before its first report, the same state that
        // `resetCalibState` restores.
        QVERIFY(adapter.calibRunning());
        QSignalSpy finishedSpy(&adapter, &BufferAdapter::calibFinishedChanged);
        QSignalSpy runningSpy(&adapter, &BufferAdapter::calibRunningChanged);
        QSignalSpy valueSpy(&adapter, &BufferAdapter::calibValueChanged);
        QSignalSpy failedSpy(&adapter, &BufferAdapter::calibStepFailedChanged);
        for (int status : statuses) adapter.updateCalibStatus(status, 177.6);
        QCOMPARE(adapter.calibRunning(), running);
        QCOMPARE(adapter.calibFinished(), finished);
        QCOMPARE(adapter.calibStepFailed(), failed);
        // The voltage is shown as a whole number: 177.6 becomes "178".
        QCOMPARE(adapter.calibValue(), QString("178"));
        // One signal per report, whether or not the flag behind it changed.
        for (const QSignalSpy* spy : {&finishedSpy, &runningSpy, &valueSpy, &failedSpy})
            QCOMPARE(spy->count(), statuses.size());

        // The flags go back to their start without a signal, so whoever shows them has to read
        // them again.
        adapter.resetCalibState();
        QVERIFY(adapter.calibRunning() && !adapter.calibFinished() && !adapter.calibStepFailed());
        QCOMPARE(runningSpy.count(), statuses.size());  // silent

        // A voltage just below zero shows as 0 mV, without the sign.
        adapter.updateCalibStatus(21, -0.4);
        // -0.4 rounds to a negative zero, which would print as "-0" if the sign were not dropped;
        // -0.6 rounds to a real -1.
        QCOMPARE(adapter.calibValue(), QString("0"));
        adapter.updateCalibStatus(21, -0.6);
        QCOMPARE(adapter.calibValue(), QString("-1"));
    }

    // The point texts: "nan" for unset, 0 for text that is no number, negative temperatures unset.
    void bufferPointTexts_data() {
        QTest::addColumn<QString>("valueIn");
        QTest::addColumn<QString>("valueOut");
        QTest::addColumn<bool>("valueValid");
        QTest::addColumn<QString>("tempIn");
        QTest::addColumn<QString>("tempOut");
        QTest::addColumn<bool>("tempValid");
        QTest::newRow("empty") << "" << "nan" << false << "" << "nan" << false;
        // The pH has a fixed three decimals, while the temperature keeps just the digits it needs.
        QTest::newRow("numbers") << "7" << "7.000" << true << "25.5" << "25.5" << true;
        // Text that is no number becomes a valid 0, so validity tells set from unset and does not
        // tell good input from bad.
        QTest::newRow("no number") << "abc" << "0.000" << true << "abc" << "0" << true;
        // The two fields treat the sign differently: a negative pH is a value, a negative
        // temperature means unset.
        QTest::newRow("negative") << "-0.5" << "-0.500" << true << "-0.5" << "nan" << false;
        QTest::newRow("zero") << "0" << "0.000" << true << "0" << "0" << true;
        // -0.0004 rounds to zero at three decimals and must not show as "-0.000".
        QTest::newRow("rounds to zero") << "-0.0004" << "0.000" << true << "0" << "0" << true;
        // "nan" is what an unset point shows, so writing the shown text back has to leave it
        // unset.
        QTest::newRow("nan round trip") << "nan" << "nan" << false << "nan" << "nan" << false;
    }
    void bufferPointTexts() {
        QFETCH(QString, valueIn);
        QFETCH(QString, valueOut);
        QFETCH(bool, valueValid);
        QFETCH(QString, tempIn);
        QFETCH(QString, tempOut);
        QFETCH(bool, tempValid);
        // The constructor presets the temperature and leaves the pH unset.
        BufferPointAdapter point(20.0);
        QCOMPARE(point.bufferTemp(), QString("20"));
        QCOMPARE(point.bufferValue(), QString("nan"));
        QSignalSpy value(&point, &BufferPointAdapter::bufferValueChanged);
        QSignalSpy valueFlag(&point, &BufferPointAdapter::isValueValidChanged);
        QSignalSpy temp(&point, &BufferPointAdapter::bufferTempChanged);
        point.setBufferValue(valueIn);
        point.setBufferTemp(tempIn);
        QCOMPARE(point.bufferValue(), valueOut);
        QCOMPARE(point.isValueValid(), valueValid);
        QCOMPARE(point.bufferTemp(), tempOut);
        QCOMPARE(point.isTempValid(), tempValid);
        // Setting the text signals even when nothing changes: in the "empty" row the pH is "nan"
        // before and after, and still one signal comes.
        QCOMPARE(value.count(), 1);
        QCOMPARE(valueFlag.count(), 1);
        QCOMPARE(temp.count(), 1);
    }

    void bufferPointValidFlagsAreNotReadBack() {
        BufferPointAdapter point;
        QSignalSpy flag(&point, &BufferPointAdapter::isValueValidChanged);
        point.setIsValueValid(true);
        point.setIsValueValid(true);
        QCOMPARE(flag.count(), 1);
        // The setter remembers its flag to suppress the repeated signal, but the getter goes by
        // the pH value, which was never set here.
        QVERIFY(!point.isValueValid());
    }

    void bufferListRolesNamesAndRows() {
        BufferListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // This buffer gets two points, 6.5 and 7.0, with the second as reference, so a list that
        // took the first point would show "6.500".
        auto seven = buffer("b-7", "TEC 7.00", 6.5, true);
        auto* point = seven.add_bufferpoints();
        point->set_phvalue(7.0);
        point->set_tempincelsius(25.0);
        seven.set_refrencebufferpointindex(1);
        model.setBuffers({buffer("b-4", "Own Four", 4.0), seven});
        QCOMPARE(model.rowCount(), 2);
        const QModelIndex row = model.index(1);
        QCOMPARE(model.data(row, BufferListModel::DefaultValueRole).toString(), QString("7.000"));
        QCOMPARE(model.data(row, BufferListModel::DefaultTempRole).toString(), QString("25"));
        QCOMPARE(model.data(row, BufferListModel::DefaultIndexRole).toString(), QString("1"));
        QCOMPARE(model.data(row, BufferListModel::IsSysRole).toBool(), true);
        QCOMPARE(model.data(row, BufferListModel::BufferRole).value<BufferAdapter*>(), model.bufferAt(1).get());
        // The number after the last role gives an invalid QVariant.
        QVERIFY(!model.data(row, BufferListModel::IsCalibRunningRole + 1).isValid());
        QCOMPARE(model.roleNames().value(BufferListModel::IsCalibRunningRole), QByteArray("isCalibRunning"));

        // The names are compared without regard to case, and the buffer with the given uuid is
        // left out, so an edit may keep its own name. An empty uuid leaves none out, as a new
        // buffer needs.
        QVERIFY(!model.checkIfBufferNameExists("own four", "b-4"));  // itself
        QVERIFY(model.checkIfBufferNameExists("OWN FOUR", "b-9"));
        QVERIFY(model.checkIfBufferNameExists("own four", ""));
        QVERIFY(!model.checkIfBufferNameExists("Own Five", ""));

        // The uuid finds the row to replace. An unknown uuid, as below, neither adds a row nor
        // removes one.
        model.updateBuffer("b-4", buffer("b-4", "Own Four", 4.01));
        QCOMPARE(model.bufferAt(0)->defaultValue(), QString("4.010"));
        model.updateBuffer("b-x", buffer("b-x", "Other", 5.0));
        model.removeBuffer("b-x");
        QCOMPARE(model.rowCount(), 2);
        // Rows 1 and 2 are asked for but there are just two rows, so the request is refused as a
        // whole and row 1 stays.
        QVERIFY(!model.removeRows(1, 2));
        model.removeBuffer("b-4");
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.bufferAt(0)->uuid(), QString("b-7"));
        // Past the end comes an empty adapter, not null, so its uuid can be read and is empty.
        QCOMPARE(model.bufferAt(3)->uuid(), QString());

        // The second list is built from the same adapters, so a change to one of them shows in
        // both lists.
        BufferListModel shared(model.buffers());
        QCOMPARE(shared.bufferAt(0).get(), model.bufferAt(0).get());
    }

    // The next buffer follows the reports: after a success the one after the matched row, a
    // failure keeps it; the first row within 0.01 takes the report.
    void bufferListFollowsTheCalibration() {
        BufferListModel model;
        // A and B both lie within 0.01 of the 4.004 reported below, off by 0.004 and 0.001. The
        // first row wins, although B is nearer.
        model.setBuffers({buffer("a", "A", 4.0), buffer("b", "B", 4.005), buffer("c", "C", 7.0)});
        QCOMPARE(model.nextCalibBuffer(), QString("4.000"));
        QSignalSpy next(&model, &BufferListModel::nextCalibBufferChanged);
        model.updateCalibStatus(19, 4.004, 160.0);  // a failed step: the same buffer again
        QCOMPARE(model.nextCalibIndex(), 0);
        QVERIFY(model.bufferAt(0)->calibStepFailed());
        QVERIFY(!model.bufferAt(1)->calibStepFailed());
        model.updateCalibStatus(21, 4.004, 171.0);
        QCOMPARE(model.nextCalibIndex(), 1);
        QVERIFY(model.bufferAt(0)->calibFinished());
        // B is the nearest row at 4.005, but 0.015 away is outside the tolerance, so the report
        // moves nothing.
        model.updateCalibStatus(21, 4.02, 0.0);  // matches nothing
        QCOMPARE(model.nextCalibIndex(), 1);
        model.updateCalibStatus(21, 7.0, -3.0);
        // The match is row 2, the last, so the next index is 3, one past the end, and the text for
        // the next buffer is empty.
        QCOMPARE(model.nextCalibIndex(), 3);
        QCOMPARE(model.nextCalibBuffer(), QString());
        // Three signals for four reports, while the index moved just twice: a signal doesn't mean
        // that the next buffer is a different one.
        QCOMPARE(next.count(), 3);

        model.resetCalibState();
        QCOMPARE(model.nextCalibIndex(), 0);
        QCOMPARE(model.nextCalibBuffer(), QString("4.000"));
        QVERIFY(model.bufferAt(0)->calibRunning() && !model.bufferAt(0)->calibFinished());
        QCOMPARE(next.count(), 4);
    }

    // The refusals of Apply, each with its index; only a complete buffer is handed on.
    void editorApplyRefusals_data() {
        using Rows = QList<QPair<QString, QString>>;
        // The alias keeps the commas of the nested template out of the macro argument, which the
        // preprocessor would split.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<States>("states");
        QTest::addColumn<int>("reads");
        // None of the three rows has a pH, yet one state comes, for row 0: the check stops at the
        // first incomplete row.
        QTest::newRow("default rows") << Rows{{"20", ""}, {"25", ""}, {"", ""}} << "Own" << QList<QPair<int, int>>{{3, 0}}
                                      << 1;
        // A missing name belongs to no row, hence -1. It is also the one refusal here that asks
        // for no fresh read of the buffer.
        QTest::newRow("no name") << Rows{{"25", "4.01"}} << "" << QList<QPair<int, int>>{{4, -1}} << 0;
        // The temperatures are compared as numbers, so "25" and "25.0" clash. Both rows are
        // reported, the earlier one first.
        QTest::newRow("25 and 25.0") << Rows{{"20", "4.00"}, {"25", "4.01"}, {"25.0", "4.02"}} << "Own"
                                     << QList<QPair<int, int>>{{8, 1}, {8, 2}} << 1;
        // The point turns -5 into an unset temperature, so the row is refused as incomplete.
        QTest::newRow("negative temperature") << Rows{{"25", "4.01"}, {"-5", "4.1"}} << "Own"
                                              << QList<QPair<int, int>>{{2, 1}} << 1;
        // The chosen reference is 25 °C, and a row 0.005 away no longer counts, while the 25.004
        // of the create test does. The index 2 is the number of rows, not a row, as the next two
        // cases confirm with 1 and 0.
        QTest::newRow("25.005 is no reference") << Rows{{"20", "4.00"}, {"25.005", "4.01"}} << "Own"
                                                << QList<QPair<int, int>>{{1, 2}} << 1;
        QTest::newRow("24.995 is no reference") << Rows{{"24.995", "4.01"}} << "Own" << QList<QPair<int, int>>{{1, 1}}
                                                << 1;
        QTest::newRow("no rows") << Rows{} << "Own" << QList<QPair<int, int>>{{1, 0}} << 1;
    }
    void editorApplyRefusals() {
        using Rows = QList<QPair<QString, QString>>;
        QFETCH(Rows, rows);
        QFETCH(QString, name);
        QFETCH(States, states);
        QFETCH(int, reads);
        BufferCreateEditModel model;
        EditorRecord record(model);
        model.clearSelection();
        fillRows(model, rows);
        model.setBufferName(name);
        // Index 1 of the choices "20" and "25", so a row at 25 °C is needed as the reference.
        model.setRefTempIndex(1);
        // True asks for a new buffer, false for an edit of the loaded one.
        model.applyClicked(true);
        QCOMPARE(record.states, states);
        QCOMPARE(record.reads.size(), reads);
        QVERIFY(record.created.empty());
    }

    void editorCreatesWithTheReferenceWithinTolerance() {
        BufferCreateEditModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        EditorRecord record(model);
        QCOMPARE(model.refTempIndex(), 1);
        QCOMPARE(model.refTempDataModel(), QStringList({"20", "25"}));
        // Two rows fall within the tolerance of 25 °C, each off by 0.004, and the rows are
        // deliberately not in order of temperature.
        fillRows(model, {{"30", "3.99"}, {"25.004", "4.01"}, {"24.996", "4.02"}});
        model.setBufferName("E2E 4.00");
        model.applyClicked(true);
        QCOMPARE(record.states.size(), 0);
        QCOMPARE(record.created.size(), std::size_t(1));
        const auto& buffer = record.created.front();
        QCOMPARE(buffer.header().name(), std::string("E2E 4.00"));
        // A new buffer goes out without a uuid; the edit below carries the stored one.
        QVERIFY(buffer.header().itemuuid().empty());
        QVERIFY(buffer.active());
        QVERIFY(!buffer.predefined());
        QCOMPARE(buffer.refrencebufferpointindex(), 1u);  // the first accepted row within the tolerance
        QCOMPARE(buffer.bufferpoints_size(), 3);
        QCOMPARE(buffer.bufferpoints(0).tempincelsius(), 30.0);  // the message keeps the walked order
        QCOMPARE(model.points()[0]->bufferTemp(), QString("24.996"));  // the rows are sorted

        // The test plays the successful answer. The editor passes it on as a state and clears
        // itself for the next entry, back to three rows.
        model.reportResponseState(BufferCreateEditModel::BUFFER_CREATE_SUCCESS);
        QCOMPARE(record.states.last(), qMakePair(0, -1));
        QCOMPARE(model.bufferName(), QString());
        QCOMPARE(model.bufferVersion(), QString("-"));
        QCOMPARE(model.rowCount(), 3);
    }

    // A loaded buffer: sorted rows, its reference as the choice, no changes refused, an edit
    // carrying the stored identity.
    void editorLoadsAndEdits() {
        proto::korvane::ds::phcal::PhBuffer stored;
        stored.mutable_header()->set_itemuuid("b-1");
        stored.mutable_header()->set_name("Own");
        stored.mutable_header()->set_version("3");
        for (double t : {25.0, 10.0, 20.0}) {
            auto* point = stored.add_bufferpoints();
            point->set_tempincelsius(t);
            // Gives the rows distinct pH values (4.025, 4.010 and 4.020 in stored order), so a row
            // that lost its own value in sorting could be told apart.
            point->set_phvalue(4.0 + t / 1000);
        }
        stored.set_refrencebufferpointindex(0);  // 25 °C
        BufferAdapter adapter;
        adapter.setBuffer(stored);
        BufferCreateEditModel model;
        EditorRecord record(model);
        QSignalSpy names(&model, &BufferCreateEditModel::bufferNameChanged);
        model.loadBufferForInfoEdit(&adapter);
        // The name changes without its signal, so a view has to read it again after loading.
        QCOMPARE(names.count(), 0);
        QCOMPARE(model.bufferName(), QString("Own"));
        QCOMPARE(model.bufferVersion(), QString("3"));
        QStringList temperatures;
        for (const auto& row : model.points()) temperatures << row->bufferTemp();
        QCOMPARE(temperatures, QStringList({"10", "20", "25"}));
        // The position among the choices "20" and "25", not the row: the 25 °C reference is row 2
        // after sorting but choice 1.
        QCOMPARE(model.refTempDataModelIndex(), 1);
        // Makes the choice equal to the loaded reference, so that the first Apply below has no
        // difference to find.
        model.setRefTempIndex(model.refTempDataModelIndex());

        model.applyClicked(false);
        // With nothing changed, Apply reports state 13 for the whole buffer and hands on neither
        // an edit nor a read.
        QCOMPARE(record.states, (QList<QPair<int, int>>{{13, -1}}));
        QVERIFY(record.edited.empty());
        QVERIFY(record.reads.isEmpty());

        // Row 0 is the 10 °C row after sorting, which held 4.010.
        model.points()[0]->setBufferValue("3.5");
        model.applyClicked(false);
        QCOMPARE(record.edited.size(), std::size_t(1));
        const auto& edit = record.edited.front();
        QCOMPARE(edit.header().itemuuid(), std::string("b-1"));
        QCOMPARE(edit.header().version(), std::string("3"));
        QCOMPARE(edit.header().name(), std::string("Own"));
        // The message follows the sorted rows 10, 20, 25, so the reference that was stored as
        // index 0 is now index 2. Sending the old index would make 10 °C the reference.
        QCOMPARE(edit.refrencebufferpointindex(), 2u);
        QCOMPARE(edit.bufferpoints(0).phvalue(), 3.5);

        // Choosing 20 °C is a change too; a failed answer clears, leaving the choice.
        model.setRefTempIndex(0);
        // Created after the choice was set, so it counts just what `clearSelection` does.
        QSignalSpy choice(&model, &BufferCreateEditModel::refTempIndexChanged);
        model.clearSelection();
        QCOMPARE(model.refTempIndex(), 0);
        QCOMPARE(choice.count(), 0);
        QCOMPARE(names.count(), 0);

        // Indexes outside the three rows, one below and one above, are ignored.
        model.removeEntry(-1);
        model.removeEntry(3);
        QCOMPARE(model.rowCount(), 3);
        model.removeEntry(0);
        QCOMPARE(model.rowCount(), 2);
        // Shows that the clear brought back the default rows: without the first one, 25 comes
        // next, whereas the loaded rows 10, 20, 25 would now begin with 20.
        QCOMPARE(model.points()[0]->bufferTemp(), QString("25"));
    }

    void pointsReplaceTheRowsInOrder() {
        CalibrationResultPoints points;
        QAbstractItemModelTester tester(&points, QAbstractItemModelTester::FailureReportingMode::QtTest);
        std::vector<CalibrationResultPoints::CalibPoint> input(2);
        input[0].set_assumed_ph_value(4.01);
        input[0].set_assumed_temp(25.0);
        input[0].set_measured_ph_voltage(176.0);
        input[0].set_measured_temp(24.9);
        input[1].set_assumed_ph_value(7.0);
        points.append(input);
        // Despite its name, `append` replaces the content: two calls with two points leave two
        // rows, not four.
        points.append(input);
        QCOMPARE(points.rowCount(), 2);
        // A flat list has no rows below a row; a model that ignored the parent would answer 2
        // here.
        QCOMPARE(points.rowCount(points.index(0)), 0);
        QCOMPARE(points.data(points.index(0), CalibrationResultPoints::MeasuredValueMvRole).toDouble(), 176.0);
        QCOMPARE(points.data(points.index(1), CalibrationResultPoints::AssumedPhValueRole).toDouble(), 7.0);
        // A role number outside the model's own gives an invalid QVariant instead of a default
        // value.
        QVERIFY(!points.data(points.index(0), Qt::UserRole + 5).isValid());
        QCOMPARE(points.roleNames().value(CalibrationResultPoints::MeasuredValueMvRole),
                 QByteArray("measuredValue_mV"));
    }
};

// Starts a QCoreApplication without a GUI, which is enough because the tests touch no window and
// lets them run without a display.
QTEST_GUILESS_MAIN(CalibrationSettingsTest)
#include "CalibrationSettingsTest.moc"
