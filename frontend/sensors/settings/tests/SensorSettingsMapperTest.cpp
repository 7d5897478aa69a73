/*
 * Checks how sensor settings cross between backend messages and the interface. For each type code
 * a mapper turns a SensorSettings message and an optional live SensorAdapter into the adapter that
 * is shown, turns an edited adapter into an update message, and turns a history reply into result
 * objects. The builders at the top fill the messages, with the latest calibration packed as a
 * protobuf Any, and the results are mostly compared by Qt property name. Some tests feed an
 * adapter they have just read into the write direction, so a value rounded while reading reaches
 * the update rounded. No backend runs here, and each test builds its own messages.
 */
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/settings/SensorSettingsMapper.h"

#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <QtTest>

#include <utility>

using namespace korvane::frontend::sensors::settings;
namespace phcal = proto::korvane::ds::phcal;
namespace condcal = proto::korvane::ds::condcal;
namespace bodcal = proto::korvane::ds::bodcal;
namespace vex = proto::korvane::ds::measurement::vex;
using proto::korvane::ds::sensorsmessages::SensorInfo;

namespace {

using Expectations = QList<QPair<const char*, QVariant>>;

// Every property that differs from what the table expects, one line each.
QString mismatches(const QObject& object, const Expectations& expectations) {
    // Differences are collected rather than ending at the first one, so a single failing run shows
    // them all.
    QStringList lines;
    for (const auto& [name, expected] : expectations) {
        const QVariant actual = object.property(name);
        // property() gives an invalid QVariant for a name the object does not have, so a mistyped
        // or renamed property is reported as a mismatch instead of passing unnoticed.
        if (!actual.isValid() || actual != expected)
            lines << QStringLiteral("%1: %2, expected %3").arg(name, actual.toString(), expected.toString());
    }
    // An empty string means that everything matched; EXPECT_PROPERTIES relies on that.
    return lines.join(QLatin1Char('\n'));
}

// This has to be a macro: QVERIFY2 returns from the function it stands in, so inside a helper
// function it would leave just the helper and the test would run on. The preprocessor splits the
// braced pairs at their commas and __VA_ARGS__ joins them again. A temporary adapter passed as the
// object lives until mismatches() has returned.
#define EXPECT_PROPERTIES(object, ...)                                        \
    do {                                                                      \
        const QString failed = mismatches(object, Expectations{__VA_ARGS__}); \
        QVERIFY2(failed.isEmpty(), qPrintable(failed));                       \
    } while (false)

// Model, serial number and version are the same for every sensor, which is why a sensor without a
// name is expected to appear as "M-100 S-7" in the tests below.
void fillInfo(SensorInfo& info, const char* uuid, const char* type) {
    info.set_unique_id(uuid);
    info.set_type(type);
    info.set_model("M-100");
    info.set_serial_no("S-7");
    info.set_sw_version("2.1");
}

// A template, because one reply can mix calibration messages of different types; the Any keeps the
// type name, by which a mapper can tell its own entries from foreign ones.
template <typename Message>
void addEntry(CalibrationHistoryReply& reply, const Message& entry) {
    // PackFrom serialises the message at once, so a caller may change the same object afterwards
    // and add it again without touching the entry already in the reply.
    reply.add_entries()->PackFrom(entry);
}

// For the codes the factory knows; it returns null for others, and the assertion then stops a
// debug build here rather than at a null dereference inside a test.
std::unique_ptr<SensorSettingsMapper> mapper(int type, TemperatureController* temperature = nullptr) {
    auto made = createSensorSettingsMapper(type, temperature);
    Q_ASSERT(made);
    return made;
}

// A named pH sensor with an external two-point calibration. The numbers have more decimals than
// the settings view shows, so rounding is visible: slope -58.876 is read as -58.88 and offset
// 12.345 as 12.3.
SensorSettings phSettings() {
    SensorSettings settings;
    auto& ph = *settings.mutable_ph();
    ph.set_sensor_name("Lab pH");
    ph.set_measurement_mode("pH");
    ph.set_decimal_point(2);
    ph.set_calibration_interval(7);
    ph.set_calibration_interval_active_status(true);
    fillInfo(*ph.mutable_sensor_setting_info(), "ph-1", "pH-digital");
    phcal::PhCalibrationResultInfo result;
    auto& payload = *result.mutable_payload();
    payload.set_dslope(-58.876);
    payload.set_doffset(12.345);
    payload.set_completedat("2026-03-01T10:00:00Z");
    payload.set_username("anna");
    payload.mutable_device()->set_type("Meter");
    payload.mutable_device()->set_serial_no("D-9");
    // The two temperatures lie just below and just above 25, so both read 25.0 in Celsius but
    // differ in Fahrenheit, which shows whether conversion comes before rounding.
    for (const auto& [ref, raw, temperature] : {std::tuple{4.0049, 176.04, 24.96}, std::tuple{7.0, 0.0496, 25.04}}) {
        auto& point = *payload.add_measurements();
        point.set_drefphvalue(ref);
        point.set_dreftemperature(25.0);
        point.set_drawvalue(raw);
        point.set_dtemperature(temperature);
    }
    settings.mutable_latest_calibration()->PackFrom(result);
    settings.set_latest_calibration_external(true);
    return settings;
}

// Name, response time, salinity state and the active flag of the calibration interval are left
// unset on purpose of the fallbacks: the read is expected to give "M-100 S-7", "30" and "T_off"
// for the first three.
SensorSettings lyrSettings() {
    SensorSettings settings;
    auto& lyr = *settings.mutable_lyr();
    lyr.set_is_on_default(true);
    lyr.set_measurement_mode("mg/L");
    lyr.set_salinity_adjust(true);
    lyr.set_salinity_man_value(12.3456789);
    lyr.set_salinity_auto_sensor("cond-1");
    lyr.set_salinity_auto_sensor_name("Cond A");
    lyr.set_calibration_interval(30);
    fillInfo(*lyr.mutable_sensor_setting_info(), "lyr-1", "LYR");
    vex::LyrCalibrationDetails calibration;
    calibration.set_ts("2026-02-01T08:00:00Z");
    calibration.set_slope(0.987);
    calibration.set_user_name("ben");
    // An empty measurement is enough, since the tests look at the number of measurements and not
    // at their values.
    calibration.add_measurements();
    calibration.mutable_calib_device_info()->set_type("Meter");
    calibration.mutable_calib_device_info()->set_serial_no("D-9");
    settings.mutable_latest_calibration()->PackFrom(calibration);
    // The cap serial stands in the summary alone, not in the packed calibration, so a test can see
    // the summary used as the fallback.
    settings.mutable_calibration()->set_cap_serial("CAP-SUMMARY");
    return settings;
}

// The flag chooses which cell constant the read must show: 0.48, set by hand, or 0.471 from the
// calibration. The default of 0.475 is different from both, so a mix-up between the three would
// show.
SensorSettings condSettings(bool manualCellConstant) {
    SensorSettings settings;
    auto& cond = *settings.mutable_conductivity();
    cond.set_sensor_name("Cond A");
    cond.set_measurement_mode("Conductivity");
    cond.set_reference_temp("25");
    cond.set_en_temp_compensation("Linear");
    cond.set_compensation_factor_per_kelvin(0.0191);
    cond.set_use_manual_set_cell_constant(manualCellConstant);
    cond.set_manual_set_cell_constant(0.48);
    cond.set_tds_factor(0.65);
    cond.set_automatic_calib_supported(true);
    cond.set_default_cell_constant(0.475);
    cond.set_min_cell_constant(0.4);
    cond.set_max_cell_constant(0.55);
    fillInfo(*cond.mutable_sensor_setting_info(), "cond-1", "Conductivity");
    condcal::CondCalibrationResultInfo result;
    result.mutable_payload()->set_bvalid(true);
    result.mutable_payload()->set_cellconstant(0.471);
    result.mutable_payload()->set_completedat("2026-01-05T09:00:00Z");
    result.mutable_payload()->set_username("carl");
    settings.mutable_latest_calibration()->PackFrom(result);
    return settings;
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot named like it. There is no init or cleanup slot, so a new test has to create
// whatever it needs.
class SensorSettingsMapperTest : public QObject {
    Q_OBJECT

private slots:
    // An empty type marks a code for which the factory must return null. The first pair is written
    // out because the element type of the list is deduced from it; the bare braces after it could
    // not supply one.
    void factoryKnowsTheSixTypes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("type");
        for (const auto& [code, type] : {std::pair{1, "pH"},
                                         {2, "LYR_Oxygen"},
                                         {3, "Conductivity"},
                                         {4, "Turbidity"},
                                         {8, "ORP"},
                                         {9, "Ralvix_Oxygen"},
                                         {0, ""},
                                         {5, ""},
                                         {6, ""},
                                         {7, ""}})
            QTest::addRow("code %d", code) << code << QString::fromLatin1(type);
    }
    void factoryKnowsTheSixTypes() {
        QFETCH(int, code);
        QFETCH(QString, type);
        const auto made = createSensorSettingsMapper(code, nullptr);
        QCOMPARE(made != nullptr, !type.isEmpty());
        if (!made) return;
        SensorAdapter live;
        // The message is empty, so the type text cannot come from it and must follow from the
        // code. A live sensor is passed because the pH mapper leaves the type empty without one.
        QCOMPARE(made->toAdapter(SensorSettings(), &live)->type(), type);
    }

    // Quality comes from the live sensor: in HMK mode its value 87 is shown as "87 %".
    // Temperatures are converted before they are rounded: 24.96 °C is 76.928 °F, shown as 76.9,
    // and 25.04 °C is 77.072 °F, shown as 77.1; rounding first would give 77.0 for both. The raw
    // value 0.0496 is expected as 0.1 mV, as rounding to 0.05 first gives.
    void phReadsTheLiveSensorsHmkQualityAndFahrenheitLines() {
        TemperatureController fahrenheit(nullptr, [] { return TemperatureController::kFahrenheit; });
        SensorAdapter live;
        live.setQualityMode(TlEnums::SensorQualityModeType::HmkMode);
        live.setHmkQualityValue(87);
        const auto adapter = mapper(1, &fahrenheit)->toAdapter(phSettings(), &live);
        EXPECT_PROPERTIES(
            *adapter, {"isOndefault", "false"}, {"sensorName", "Lab pH"}, {"measurementMode", "pH"}, {"uuid", "ph-1"},
            {"type", "pH"}, {"etype", "pH-digital"}, {"sensorModel", "M-100"}, {"softwareVersion", "2.1"},
            {"serialNumber", "S-7"}, {"lastCalibration", "2026-03-01T10:00:00Z"}, {"isOndefaultCalibration", "false"},
            {"sensorQuality", "87 %"}, {"user", "anna"}, {"slope", -58.88}, {"zeroPoint", 12.3},
            {"calibrationTemperatur", 25.0}, {"decimalPlaces", 2}, {"calibrationInterval", 7},
            {"calibrationIntervalActiveStatus", true}, {"calibrationresultmeasurementSize", 2},
            {"calibrationDevice", "T_External"}, {"calibrationDeviceName", "Meter D-9"}, {"hMK", "T_on"},
            {"calibrationInformation", QStringLiteral("pH 4.005, 176.0 mV, 76.9 °F\npH 7.000, 0.1 mV, 77.1 °F\n")});
    }

    // Takes away the inputs of a pH read one after another: the temperature controller, then
    // calibration and name, then the live sensor.
    void phWithoutControllerOrCalibrationOrLiveSensor() {
        SensorAdapter live;
        live.setQualityMode(TlEnums::SensorQualityModeType::StandardMode);
        live.setStdQualityValue(TlEnums::SensorStandardQualityType::ThreePlusQuality);
        auto settings = phSettings();
        const auto celsius = mapper(1)->toAdapter(settings, &live);
        // Without a temperature controller the values stay in Celsius and no unit is written, but
        // the space before it remains, so each line ends in a blank.
        QCOMPARE(celsius->calibrationInformation(),
                 QStringLiteral("pH 4.005, 176.0 mV, 25.0 \npH 7.000, 0.1 mV, 25.0 \n"));
        // The quality text of standard mode is compared with what the live sensor itself returns,
        // so this test does not depend on its wording.
        EXPECT_PROPERTIES(*celsius, {"sensorQuality", live.sensorQuality()}, {"hMK", "T_off"});

        // With no calibration the slope falls back to -59.2, the other calibration values to zero
        // or empty text. The device name is a single space: an empty type and an empty serial
        // number with the separator between them.
        settings.clear_latest_calibration();
        settings.set_latest_calibration_external(false);
        settings.mutable_ph()->clear_sensor_name();
        EXPECT_PROPERTIES(*mapper(1)->toAdapter(settings, &live), {"sensorName", "M-100 S-7"}, {"lastCalibration", ""},
                          {"isOndefaultCalibration", "true"}, {"calibrationInformation", ""},
                          {"calibrationresultmeasurementSize", 0}, {"calibrationTemperatur", 0.0},
                          {"calibrationDeviceName", " "}, {"calibrationDevice", "T_Internal"}, {"slope", -59.2});

        // With no live sensor the pH read stops after the default flag and the name. Measurement
        // mode stays empty though the message has one, and the slope is 0.0, neither the
        // calibrated value nor the -59.2 of a missing calibration.
        EXPECT_PROPERTIES(*mapper(1)->toAdapter(phSettings(), nullptr), {"isOndefault", "false"},
                          {"sensorName", "Lab pH"}, {"measurementMode", ""}, {"type", ""}, {"responseTime", "30"},
                          {"slope", 0.0});
    }

    void phUpdateWritesItsFieldsOnly() {
        SensorSettingAdapter adapter;
        adapter.setUuid(QStringLiteral("ph-1"));
        adapter.setSensorName(QStringLiteral("Renamed"));
        adapter.setMeasurementMode(QStringLiteral("mV"));
        adapter.setIsOndefault(QStringLiteral("true"));
        adapter.setCalibrationInterval(14);
        adapter.setCalibrationIntervalActiveStatus(true);
        const SensorSettings settings = mapper(1)->toSettings(adapter);
        // The settings are a oneof, and ph() on another case would quietly return an empty default
        // message, so the case is checked before the fields are read.
        QCOMPARE(settings.settings_case(), SensorSettings::kPh);
        QCOMPARE(settings.identity().unique_id(), "ph-1");
        // The uuid alone identifies the sensor in an update; the model is not sent along.
        QCOMPARE(settings.identity().model(), "");
        const auto& ph = settings.ph();
        QCOMPARE(ph.sensor_setting_info().unique_id(), "ph-1");
        QCOMPARE(ph.sensor_name(), "Renamed");
        QCOMPARE(ph.measurement_mode(), "mV");
        QCOMPARE(ph.decimal_point(), 1);
        QCOMPARE(ph.calibration_interval(), 14);
        QVERIFY(ph.calibration_interval_active_status());
        // The adapter says "true" here, yet the update must not carry the flag: a rename or other
        // edit does not put a sensor on its defaults.
        QVERIFY(!ph.is_on_default());
    }

    // The reply holds a standard calibration, a foreign LYR entry and an HMK calibration, in that
    // order. The foreign one must vanish without leaving a gap, so the HMK result is at index 1.
    void phHistoryCarriesPointsAndSkipsForeignEntries() {
        const SensorSettings settings = phSettings();
        CalibrationHistoryReply reply;
        phcal::PhCalibrationResultInfo standard;
        QVERIFY(settings.latest_calibration().UnpackTo(&standard));
        standard.mutable_payload()->set_nquality(2);
        standard.mutable_payload()->set_comment("buffers fresh");
        standard.mutable_payload()->set_ismanualtemperaturecomp(true);
        addEntry(reply, standard);
        addEntry(reply, vex::LyrCalibrationDetails());
        phcal::PhCalibrationResultInfo hmk;
        hmk.mutable_payload()->set_nquality(87);
        hmk.mutable_payload()->set_bhmkactive(true);
        hmk.mutable_payload()->set_bdefault(true);
        addEntry(reply, hmk);

        const CalibrationHistory history = mapper(1)->toCalibrationHistory(settings, reply);
        // QCOMPARE leaves the test when the size is wrong, which protects the indexing below.
        QCOMPARE(history.size(), size_t(2));
        // In standard mode the stored quality 2 becomes a sensorQuality of 1, while the HMK entry
        // keeps its 87 unchanged. Slope and offset are not rounded here, unlike in the settings
        // view: -58.876 stays -58.876.
        EXPECT_PROPERTIES(*history[0], {"sensorName", "Lab pH"}, {"sensorModel", "M-100"}, {"sensorType", "pH-digital"},
                          {"sensorSerial", "S-7"},
                          {"qmlPage", QVariant::fromValue(TlEnums::QmlPageTypeInUi::KSettingPage)},
                          {"pHDecimalPoint", 2}, {"quality", 2}, {"sensorQuality", 1}, {"sensorQualityHmk", false},
                          {"isHmkCalibration", false}, {"hmkCalibration", false}, {"isDefaultCalibration", false},
                          {"resultTime", "2026-03-01T10:00:00Z"}, {"slope", -58.876}, {"offset", 12.345},
                          {"resultUser", "anna"}, {"comment", "buffers fresh"}, {"isManualTemperatureComp", true});
        const CalibrationResultPoints* points = history[0]->calibPointsModel();
        QVERIFY(points);
        QCOMPARE(points->rowCount(), 2);
        QCOMPARE(points->data(points->index(0), CalibrationResultPoints::AssumedPhValueRole).toDouble(), 4.0049);
        QCOMPARE(points->data(points->index(0), CalibrationResultPoints::AssumedTempValueRole).toDouble(), 25.0);
        QCOMPARE(points->data(points->index(1), CalibrationResultPoints::MeasuredValueMvRole).toDouble(), 0.0496);
        QCOMPARE(points->data(points->index(1), CalibrationResultPoints::MeasuredTempValueRole).toDouble(), 25.04);
        EXPECT_PROPERTIES(*history[1], {"quality", 87}, {"sensorQuality", 87}, {"sensorQualityHmk", true},
                          {"isHmkCalibration", true}, {"hmkCalibration", true}, {"isDefaultCalibration", true});
        // A pH result without points still has a model, with no rows; a null model is what LYR
        // results give.
        QCOMPARE(history[1]->calibPointsModel()->rowCount(), 0);

        CalibrationHistoryReply foreignOnly;
        addEntry(foreignOnly, condcal::CondCalibrationResultInfo());
        QVERIFY(mapper(1)->toCalibrationHistory(settings, foreignOnly).empty());
    }

    // Without a live sensor the LYR read goes further than the pH one: measurement mode, type,
    // salinity and calibration time are filled. Quality, user, cap, interval and device stay empty
    // or zero, although the message holds a user, a cap serial and an interval of 30.
    void lyrReadsSalinityAndCapAndStopsWithoutLiveSensor() {
        const auto withoutLive = mapper(2)->toAdapter(lyrSettings(), nullptr);
        EXPECT_PROPERTIES(*withoutLive, {"isOndefault", "true"}, {"sensorName", "M-100 S-7"},
                          {"measurementMode", "mg/L"}, {"salinityAdjust", true}, {"salinityAdjustState", "T_off"},
                          {"salinityManValue", "12.3"}, {"salinityAutoSensor", "cond-1"},
                          {"salinityAutoSensorName", "Cond A"}, {"responseTime", "30"}, {"type", "LYR_Oxygen"},
                          {"uuid", "lyr-1"}, {"lastCalibration", "2026-02-01T08:00:00Z"},
                          {"isOndefaultCalibration", "false"}, {"sensorQuality", ""}, {"user", ""}, {"capNumber", ""},
                          {"calibrationInterval", 0}, {"calibrationDevice", ""});

        SensorSettings settings = lyrSettings();
        settings.mutable_lyr()->set_response_time("45");
        settings.mutable_lyr()->set_salinity_adjust_state("man");
        settings.mutable_lyr()->set_calibration_interval_active_status(true);
        SensorAdapter live;
        live.setQualityMode(TlEnums::SensorQualityModeType::StandardMode);
        live.setStdQualityValue(TlEnums::SensorStandardQualityType::TwoPlusQuality);
        EXPECT_PROPERTIES(*mapper(2)->toAdapter(settings, &live), {"responseTime", "45"},
                          {"salinityAdjustState", "man"}, {"sensorQuality", live.sensorQuality()}, {"user", "ben"},
                          {"slope", 0.99}, {"capNumber", "CAP-SUMMARY"}, {"calibrationInterval", 30},
                          {"calibrationIntervalActiveStatus", true}, {"calibrationresultmeasurementSize", 1},
                          {"calibrationDevice", "T_Internal"}, {"calibrationDeviceName", "Meter D-9"});

        // Once the calibration names its own cap, that serial wins over the one in the summary,
        // which is still set.
        vex::LyrCalibrationDetails ownCap;
        settings.latest_calibration().UnpackTo(&ownCap);
        ownCap.set_sensor_cap_serial("CAP-OWN");
        settings.mutable_latest_calibration()->PackFrom(ownCap);
        QCOMPARE(mapper(2)->toAdapter(settings, &live)->capNumber(), QStringLiteral("CAP-OWN"));
    }

    // The update is built from what the adapter shows, not from the message it was read from.
    // Salinity 12.3456789 was read as "12.3", so 12.3 is sent; the fallback name "M-100 S-7" and
    // the response time "30" are sent too, though the message had neither. The salinity_adjust
    // flag was true there and is not sent.
    void lyrUpdateSendsTheShownSalinity() {
        const auto adapter = mapper(2)->toAdapter(lyrSettings(), nullptr);
        adapter->setSalinityAdjustState(QStringLiteral("auto"));
        adapter->setCalibrationInterval(10);
        const SensorSettings settings = mapper(2)->toSettings(*adapter);
        const auto& lyr = settings.lyr();
        QCOMPARE(settings.identity().unique_id(), "lyr-1");
        QCOMPARE(lyr.sensor_setting_info().unique_id(), "lyr-1");
        QCOMPARE(lyr.sensor_name(), "M-100 S-7");
        QCOMPARE(lyr.measurement_mode(), "mg/L");
        QCOMPARE(lyr.salinity_adjust_state(), "auto");
        QCOMPARE(lyr.salinity_man_value(), 12.3);
        QCOMPARE(lyr.salinity_auto_sensor(), "cond-1");
        QCOMPARE(lyr.salinity_auto_sensor_name(), "Cond A");
        QCOMPARE(lyr.response_time(), "30");
        QCOMPARE(lyr.calibration_interval(), 10);
        QVERIFY(!lyr.is_on_default());
        QVERIFY(!lyr.salinity_adjust());
    }

    // Quality is cut to a whole number, not rounded: 2.9 becomes 2, not 3. The pH entry is skipped
    // as foreign.
    void lyrHistoryTruncatesQuality() {
        CalibrationHistoryReply reply;
        vex::LyrCalibrationDetails entry;
        entry.set_quality(2.9);
        entry.set_slope(1.02);
        entry.set_ts("2026-02-01T08:00:00Z");
        entry.set_sensor_cap_serial("CAP-OWN");
        entry.set_user_name("ben");
        entry.set_is_default(true);
        addEntry(reply, entry);
        addEntry(reply, phcal::PhCalibrationResultInfo());
        const CalibrationHistory history = mapper(2)->toCalibrationHistory(lyrSettings(), reply);
        QCOMPARE(history.size(), size_t(1));
        EXPECT_PROPERTIES(*history[0], {"quality", 2}, {"sensorQuality", 2}, {"slope", 1.02},
                          {"resultTime", "2026-02-01T08:00:00Z"}, {"capNumber", "CAP-OWN"}, {"resultUser", "ben"},
                          {"isDefaultCalibration", true}, {"sensorType", "LYR"}, {"sensorName", "M-100 S-7"});
        QVERIFY(!history[0]->calibPointsModel());
    }

    // The message holds the coefficient as a fraction per kelvin and the adapter as a percentage:
    // 0.0191 is read as 1.91, and an edited 2.0 is written as 0.02. Conductivity needs no live
    // sensor for its calibration values; a valid calibration alone gives "+++".
    void conductivityConvertsTheCoefficientBothWays() {
        const auto calibrated = mapper(3)->toAdapter(condSettings(false), nullptr);
        EXPECT_PROPERTIES(*calibrated, {"sensorName", "Cond A"}, {"type", "Conductivity"},
                          {"manuallySetCellConstant", false}, {"refTemperature", "25"},
                          {"temperaturCompensation", "Linear"}, {"tDSFactor", 0.65}, {"compensationFactorPk", 1.91},
                          {"minCellConstant", 0.4}, {"maxCellConstant", 0.55}, {"defaultCellConstant", 0.475},
                          {"autoCalibSupported", true}, {"sensorQuality", "+++"}, {"user", "carl"},
                          {"lastCalibration", "2026-01-05T09:00:00Z"}, {"isOndefaultCalibration", "false"},
                          {"cellConstant", 0.471}, {"calibrationDevice", "T_Internal"});
        QCOMPARE(mapper(3)->toAdapter(condSettings(true), nullptr)->cellConstant(), 0.48);
        // Without a calibration, and with the manual constant switched off, the cell constant is
        // 0.0; the sensor's default of 0.475 is not put in its place.
        SensorSettings uncalibrated = condSettings(false);
        uncalibrated.clear_latest_calibration();
        EXPECT_PROPERTIES(*mapper(3)->toAdapter(uncalibrated, nullptr), {"cellConstant", 0.0}, {"sensorQuality", ""},
                          {"isOndefaultCalibration", "true"});

        calibrated->setCompensationFactorPk(2.0);
        calibrated->setTemperaturCompensation(QStringLiteral("Non-linear"));
        const SensorSettings update = mapper(3)->toSettings(*calibrated);
        const auto& cond = update.conductivity();
        QCOMPARE(cond.compensation_factor_per_kelvin(), 0.02);
        QCOMPARE(cond.en_temp_compensation(), "Non-linear");
        QCOMPARE(cond.reference_temp(), "25");
        QCOMPARE(cond.tds_factor(), 0.65);
        QCOMPARE(cond.sensor_setting_info().unique_id(), "cond-1");
        QVERIFY(!cond.use_manual_set_cell_constant());
        // The adapter was read with automatic calibration supported and a minimum of 0.4. Such
        // properties of the sensor are for display and do not go back in an update.
        QVERIFY(!cond.automatic_calib_supported());
        QCOMPARE(cond.manual_set_cell_constant(), 0.0);
        QCOMPARE(cond.min_cell_constant(), 0.0);
    }

    // Quality and cell constant pass through unchanged, and the reference temperature stays text
    // while the standard's temperature is a number. The BOD entry is foreign here and must be
    // dropped.
    void conductivityHistory() {
        CalibrationHistoryReply reply;
        condcal::CondCalibrationResultInfo entry;
        auto& payload = *entry.mutable_payload();
        payload.set_nquality(3);
        payload.set_cellconstant(0.471);
        payload.set_calibstandard(1413);
        payload.set_calibstandardtemp(25);
        payload.set_calibstandardunit("µS/cm");
        payload.set_bautocal(true);
        payload.set_temperaturecompensation("Linear");
        payload.set_reftemperature("25");
        payload.set_completedat("2026-01-05T09:00:00Z");
        payload.set_username("carl");
        addEntry(reply, entry);
        addEntry(reply, bodcal::BodCalibrationResultInfo());
        const CalibrationHistory history = mapper(3)->toCalibrationHistory(condSettings(false), reply);
        QCOMPARE(history.size(), size_t(1));
        EXPECT_PROPERTIES(*history[0], {"quality", 3}, {"sensorQuality", 3}, {"cellConstant", 0.471},
                          {"standard", 1413.0}, {"standardTemperature", 25.0}, {"standardUnit", "µS/cm"},
                          {"isAutoCalibration", true}, {"temperatureCompensation", "Linear"}, {"temperatureRef", "25"},
                          {"resultTime", "2026-01-05T09:00:00Z"}, {"resultUser", "carl"});
    }

    // ORP leaves the calibration default flag empty, where an uncalibrated pH sensor says "true",
    // and a history entry yields no result. The decimal places are read as 2 but the update leaves
    // them at 0.
    void orpHasNoCalibration() {
        SensorSettings settings;
        auto& orp = *settings.mutable_orp();
        orp.set_sensor_name("Redox");
        orp.set_measurement_mode("mV");
        orp.set_decimal_point(2);
        fillInfo(*orp.mutable_sensor_setting_info(), "orp-1", "ORP");
        const auto adapter = mapper(8)->toAdapter(settings, nullptr);
        EXPECT_PROPERTIES(*adapter, {"sensorName", "Redox"}, {"type", "ORP"}, {"uuid", "orp-1"}, {"decimalPlaces", 2},
                          {"calibrationInterval", 0}, {"calibrationIntervalActiveStatus", false},
                          {"lastCalibration", ""}, {"isOndefaultCalibration", ""});
        adapter->setCalibrationInterval(5);
        const SensorSettings update = mapper(8)->toSettings(*adapter);
        QCOMPARE(update.orp().sensor_name(), "Redox");
        QCOMPARE(update.orp().measurement_mode(), "mV");
        QCOMPARE(update.orp().decimal_point(), 0);
        CalibrationHistoryReply reply;
        addEntry(reply, phcal::PhCalibrationResultInfo());
        QVERIFY(mapper(8)->toCalibrationHistory(settings, reply).empty());
    }

    // The external flag alone does not name a place: with no calibration the device is "-", and it
    // becomes "T_External" once one is packed.
    void turbidityPlaceAndStandardsText() {
        SensorSettings settings;
        auto& turbidity = *settings.mutable_turbidity();
        turbidity.set_measurement_mode("NTU");
        turbidity.set_decimal_point(1);
        turbidity.set_calibration_interval(90);
        fillInfo(*turbidity.mutable_sensor_setting_info(), "turb-1", "Turbidity");
        settings.set_latest_calibration_external(true);
        EXPECT_PROPERTIES(*mapper(4)->toAdapter(settings, nullptr), {"type", "Turbidity"}, {"calibrationDevice", "-"},
                          {"isOndefaultCalibration", "true"}, {"calibrationInterval", 90}, {"decimalPlaces", 1});

        vex::TurbidityCalibrationResultInfo result;
        auto& payload = *result.mutable_payload();
        payload.set_completed_at("2026-01-10T12:00:00Z");
        payload.set_user_name("dora");
        payload.set_quality(2);
        payload.set_is_default(true);
        // Set to 7 although two points follow, to show that the history counts the points
        // themselves: it expects 2, then 0 after they are cleared.
        payload.set_cal_point_count(7);
        for (double standard : {20.0, 1000.0}) payload.add_cal_points()->set_standard_in_ntu(standard);
        settings.mutable_latest_calibration()->PackFrom(result);
        EXPECT_PROPERTIES(*mapper(4)->toAdapter(settings, nullptr), {"calibrationDevice", "T_External"},
                          {"user", "dora"}, {"lastCalibration", "2026-01-10T12:00:00Z"},
                          {"isOndefaultCalibration", "true"});

        CalibrationHistoryReply reply;
        addEntry(reply, result);
        // payload still refers into result, so this changes the message for the second entry; the
        // first was serialised before. Both have quality 2, but sensorQuality follows the default
        // flag: 0 for a default calibration, 3 otherwise.
        payload.set_is_default(false);
        payload.clear_cal_points();
        addEntry(reply, result);
        addEntry(reply, vex::LyrCalibrationDetails());
        const CalibrationHistory history = mapper(4)->toCalibrationHistory(settings, reply);
        QCOMPARE(history.size(), size_t(2));
        EXPECT_PROPERTIES(*history[0], {"quality", 2}, {"sensorQuality", 0}, {"isDefaultCalibration", true},
                          {"calibrationPointCount", 2}, {"standardsText", "20 / 1000 FNU"}, {"resultUser", "dora"});
        EXPECT_PROPERTIES(*history[1], {"sensorQuality", 3}, {"calibrationPointCount", 0}, {"standardsText", ""});

        const SensorSettings update = mapper(4)->toSettings(*mapper(4)->toAdapter(settings, nullptr));
        QCOMPARE(update.turbidity().calibration_interval(), 90);
        QCOMPARE(update.turbidity().decimal_point(), 0);
    }

    // Cap data is read from the runtime part, not from the calibration: capNumber is empty at
    // first although the calibration names CAP-B. Salinity 3.26 is shown as "3.3", and that
    // rounded value is what the update sends.
    void bodCapDataAndHistorySlope() {
        SensorSettings settings;
        auto& bod = *settings.mutable_bod();
        bod.set_sensor_name("BOD probe");
        bod.set_salinity_man_value(3.26);
        bod.set_salinity_adjust_state("man");
        bod.set_decimal_point(2);
        fillInfo(*bod.mutable_sensor_setting_info(), "bod-1", "Ralvix");
        bodcal::BodCalibrationResultInfo result;
        result.mutable_payload()->set_bvalid(true);
        result.mutable_payload()->set_completedat("2026-01-12T07:00:00Z");
        result.mutable_payload()->set_username("emil");
        result.mutable_payload()->set_cap_serial("CAP-B");
        result.mutable_payload()->mutable_device()->set_type("Meter");
        result.mutable_payload()->mutable_device()->set_serial_no("D-9");
        settings.mutable_latest_calibration()->PackFrom(result);
        EXPECT_PROPERTIES(*mapper(9)->toAdapter(settings, nullptr), {"calibrationDeviceName", "Meter D-9"},
                          {"type", "Ralvix_Oxygen"},
                          {"salinityManValue", "3.3"}, {"salinityAdjustState", "man"}, {"decimalPlaces", 2},
                          {"sensorQuality", "+++"}, {"user", "emil"}, {"isOndefaultCalibration", "false"},
                          {"capName", ""}, {"capNumber", ""}, {"capCoeffs", ""});

        settings.mutable_bod_runtime()->set_cap_name("Cap 1");
        settings.mutable_bod_runtime()->set_cap_serial("CAP-B");
        settings.mutable_bod_runtime()->set_cap_coeffs("00000001");
        const auto adapter = mapper(9)->toAdapter(settings, nullptr);
        EXPECT_PROPERTIES(*adapter, {"capName", "Cap 1"}, {"capNumber", "CAP-B"}, {"capCoeffs", "00000001"});

        const SensorSettings update = mapper(9)->toSettings(*adapter);
        QCOMPARE(update.bod().salinity_man_value(), 3.3);
        QCOMPARE(update.bod().salinity_adjust_state(), "man");
        QCOMPARE(update.bod().decimal_point(), 0);
        QCOMPARE(update.bod().sensor_setting_info().unique_id(), "bod-1");

        // Three entries from one message, changed between the calls. A valid calibration gives
        // quality 3 and an invalid one 0. The zero flag picks the standard: true gives 0 and "0
        // %", false gives 100 and "100 %".
        CalibrationHistoryReply reply;
        result.mutable_payload()->set_zero_cal(true);
        addEntry(reply, result);
        result.mutable_payload()->set_bvalid(false);
        result.mutable_payload()->set_zero_cal(false);
        addEntry(reply, result);
        // Clearing is not the same as setting false: the mapper tells an absent flag from a false
        // one, and an absent flag must give an empty text instead of "100 %".
        result.mutable_payload()->clear_zero_cal();  // a default calibration names no point
        addEntry(reply, result);
        const CalibrationHistory history = mapper(9)->toCalibrationHistory(settings, reply);
        QCOMPARE(history.size(), size_t(3));
        EXPECT_PROPERTIES(*history[0], {"slope", -1.0}, {"quality", 3}, {"sensorQuality", 3}, {"capNumber", "CAP-B"},
                          {"standard", 0.0}, {"standardsText", "0 %"});
        EXPECT_PROPERTIES(*history[1], {"slope", -1.0}, {"quality", 0}, {"sensorQuality", 0}, {"standard", 100.0},
                          {"standardsText", "100 %"});
        EXPECT_PROPERTIES(*history[2], {"standardsText", ""});
    }
};

// Runs with a QCoreApplication, so no display is needed; a test that used widgets or windows would
// need another main. The moc file is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(SensorSettingsMapperTest)
#include "SensorSettingsMapperTest.moc"
