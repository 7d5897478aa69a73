// The measured value type catalogue, the measured value adapter, the channel registry over
// connected sensors and the measurement module.
#include "EditorTestSupport.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/methodeditor/DeviceChannelRegistry.h"
#include "frontend/methodeditor/MeasuredValueMethodModuleAdapter.h"
#include "frontend/methodeditor/MeasuredValueTypeCatalog.h"
#include "frontend/methodeditor/MeasurementMethodModuleController.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/SensorListService.h"

#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

using namespace methodeditor_test;
using Value = me::MeasuredValueMethodModuleAdapter;
using Measurement = me::MeasurementMethodModuleController;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace sensors = korvane::frontend::sensors;
using MS = proto::korvane::ds::tessaro::methodsetting::methodModules::MeasurementSettings;

// The tests work on the objects directly, without a device or a server. Sensors are written
// straight into the list of an in-process service, a list controller is built over it, and the
// channel registry and measurement module read from there. The service lives as long as the class,
// so cleanup() has to empty it between tests; values and modules are created locally in each test.
class MeasurementModuleTest : public QObject {
    Q_OBJECT

    sensors::SensorListService service;
    // Built on a pointer to the service, so it is declared after it and destroyed first.
    std::unique_ptr<sensors::SensorListController> list;

    // Puts one connected sensor channel into the service. The list entry's key contains the
    // channel number while the unique id does not, so the same serial on two channels gives two
    // entries that belong to one sensor, as with P-1 further down.
    void addSensor(const std::string& serial, smpb::CHANNEL_TYPE channel, const std::string& type,
                   const std::string& model, const std::string& mode) {
        sensors::SensorUpdate update;
        update.uuid = "u-" + serial + std::to_string(channel);
        update.connected = true;
        update.available = true;
        auto& info = update.measureInfo;
        info.mutable_sensor_info()->set_unique_id("u-" + serial);
        info.mutable_sensor_info()->set_type(type);
        info.mutable_sensor_info()->set_model(model);
        info.mutable_sensor_info()->set_serial_no(serial);
        info.mutable_sensor_settings()->set_measurement_mode(mode);
        info.set_channel_type(channel);
        // The entry is created under its key first, then filled by the update with the same key.
        service.sensorList().addSensor(update.uuid);
        service.sensorList().updateSensor(update.uuid, update);
    }

private slots:
    // Many checks compare the displayed English text, so the language is set before any test
    // creates a value or a module.
    void initTestCase() {
        installEnglish();
        registerTestModules();
    }
    void init() {
        list = std::make_unique<sensors::SensorListController>(&service, 4, sensors::SensorListController::defaultHandler,
                                                               nullptr);
    }
    void cleanup() {
        // The controller goes first, so none is alive while the sensors are taken out of the list
        // it was built on.
        list.reset();
        service.sensorList().removeAllSensors();
    }

    void catalogueModesAndDefaults() {
        // A mode id is a quantity and a unit joined by a bar, as in "ORP|mV"; pH and FNU stand
        // alone. Temperature has no default mode and gives an empty string, which callers must be
        // ready for.
        QCOMPARE(me::defaultMeasurementMode("pH"), QStringLiteral("pH"));
        QCOMPARE(me::defaultMeasurementMode("turbidity"), QStringLiteral("FNU"));
        QCOMPARE(me::defaultMeasurementMode("ORP"), QStringLiteral("ORP|mV"));
        QCOMPARE(me::defaultMeasurementMode("O2"), QStringLiteral("PartialPressure|mbar"));
        QCOMPARE(me::defaultMeasurementMode("conductivity"), QString::fromUtf8("Conductivity|\u00B5S/cm"));
        QCOMPARE(me::defaultMeasurementMode("temperature"), QString());
        // "Conductance" must not be offered, whether the sensor is unknown (the empty string) or a
        // conductivity sensor.
        for (const QString sensor : {"", "Conductivity"})
            for (const auto& e : me::measurementModes("conductivity", sensor)) QVERIFY(e.modeId != "Conductance");
        QCOMPARE(me::measurementModes("conductivity").size(), 4);
        // The sensor type can narrow the modes of a value type: normalized saturation is available
        // on Ralvix_Oxygen but not on LYR_Oxygen.
        QVERIFY(!me::isMeasurementModeAvailable("O2", "SaturationNormalized|%", "LYR_Oxygen"));
        QVERIFY(me::isMeasurementModeAvailable("O2", "SaturationNormalized|%", "Ralvix_Oxygen"));
        QCOMPARE(me::measurementModes("O2", "LYR_Oxygen").size(), 3);
        // For ORP the sensor type "pH" removes nothing, so the list is as long as without a
        // sensor.
        QCOMPARE(me::measurementModes("ORP", "pH").size(), me::measurementModes("ORP").size());
        QCOMPARE(me::measurementModes("pH").at(1).label, QStringLiteral("Voltage (U) [mV]"));
        // When quantity and unit are the same word it is written once, without a bar; otherwise
        // the two are joined. modeIdOf and unitOf take the id apart again, and an id without a bar
        // has an empty unit.
        QCOMPARE(me::composeModeId("NTU", "NTU"), QStringLiteral("NTU"));
        QCOMPARE(me::composeModeId("Voltage", "mV"), QStringLiteral("Voltage|mV"));
        QCOMPARE(me::modeIdOf("Voltage|mV"), QStringLiteral("Voltage"));
        QCOMPARE(me::unitOf("Voltage|mV"), QStringLiteral("mV"));
        QCOMPARE(me::unitOf("pH"), QString());
        // A type the catalogue has no name for is shown as it was given, not as blank text.
        QCOMPARE(me::typeDisplayName("salinity"), QStringLiteral("salinity"));
        QCOMPARE(me::typeDisplayName("conductivity"), QStringLiteral("Conductivity"));
        QCOMPARE(me::typeForSensorType("Ralvix_Oxygen"), QStringLiteral("O2"));
        // A sensor type without a matching value type maps to an empty string.
        QCOMPARE(me::typeForSensorType("Thermo"), QString());
    }

    // The mode list names each quantity in the screen's language, its unit as stored.
    void modeLabelsFollowTheLanguage() {
        // Asks the catalogue anew on each call, so the result reflects the translator installed at
        // that moment.
        const auto labels = [](const QString& type) {
            QStringList shown;
            for (const auto& e : me::measurementModes(type)) shown << e.label;
            return shown;
        };
        QVERIFY(labels("conductivity").contains(QString::fromUtf8("Conductivity (\u03F0) [\u00B5S/cm]")));
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QCoreApplication::installTranslator(&german);
        // The German labels are collected while the translator is installed and checked after its
        // removal, which lets the last comparison test the way back to English.
        const QStringList conductivity = labels("conductivity");
        const QStringList oxygen = labels("O2");
        QCoreApplication::removeTranslator(&german);
        QVERIFY2(conductivity.contains(QString::fromUtf8("Leitf\u00E4higkeit (\u03F0) [\u00B5S/cm]")), qPrintable(conductivity.join('|')));
        QVERIFY2(conductivity.contains(QString::fromUtf8("Spez. Widerstand (\u03A9) [\u03A9\u00B7cm]")), qPrintable(conductivity.join('|')));
        // The unit, and an abbreviation such as TDS, read the same in both languages; only the
        // name of the quantity is translated.
        QVERIFY(conductivity.contains(QStringLiteral("TDS [mg/l]")));
        // The English word left in any oxygen label would mean that its translation was not
        // applied.
        QVERIFY2(!oxygen.join('|').contains(QStringLiteral("Saturation")), qPrintable(oxygen.join('|')));
        // Labels must not be kept from an earlier call, or the German text would still appear
        // here.
        QCOMPARE(labels("conductivity").first(), QString::fromUtf8("Conductivity (\u03F0) [\u00B5S/cm]"));
    }

    void aNewValueAndItsPresets() {
        Value value(1);
        QCOMPARE(value.channel(), QStringLiteral("CHANNEL_1_VEX"));
        QCOMPARE(value.measurementMode(), QStringLiteral("pH"));
        QCOMPARE(value.individualMinWaitingTime(), 10.0);
        QCOMPARE(value.individualMaxWaitingTime(), 2.0);
        QCOMPARE(value.measuringPoints(), 5);
        QCOMPARE(value.displayName(), QStringLiteral("Measured Value 1: Slot A"));
        value.setMeasuringSpeed("individual");
        QCOMPARE(value.individualDrift(), 30.0);
        struct Preset { QString speed; double max, min, time, drift; };
        // The fields after the speed are maximum wait, minimum wait, measuring time and drift.
        // Choosing "normal" therefore sets 15, 2, 2 and 20, overwriting the individual values.
        for (const Preset& p : {Preset{"normal", 15, 2, 2, 20}, Preset{"fast", 5, 1, 1, 50}}) {
            value.setMeasuringSpeed(p.speed);
            QCOMPARE(value.individualMaxWaitingTime(), p.max);
            QCOMPARE(value.individualMinWaitingTime(), p.min);
            QCOMPARE(value.individualMeasuringTime(), p.time);
            QCOMPARE(value.individualDrift(), p.drift);
        }
        QSignalSpy total(&value, &Value::totalTimeChanged);
        // So close to the total already held that it counts as no change, and no signal is sent.
        value.setTotalTime(10.00005);
        QCOMPARE(total.count(), 0);
        struct Points { double total, interval; int points; };
        // Points are total divided by interval, rounded down: 7 / 2 gives 3. An interval of 0
        // gives 0 points instead of a division by zero. 99999 / 0.5 would be 199998, but a limit
        // holds the result at 150000.
        for (const Points& p : {Points{99999, 0.5, 150000}, Points{10, 0, 0}, Points{7, 2, 3}}) {
            value.setTotalTime(p.total);
            value.setMeasuringInterval(p.interval);
            QCOMPARE(value.measuringPoints(), p.points);
        }
        // The unit applies to total and interval alike, so changing it leaves their ratio and the
        // number of points as they were.
        value.setUnit("hours");
        QCOMPARE(value.measuringPoints(), 3);
    }

    void displayNamesByChannel() {
        Value value(2);
        value.setChannel("CHANNEL_SENSOR:S-9");
        QCOMPARE(value.displayName(), QStringLiteral("Measured Value 2: SN S-9"));
        // A label, once set, replaces the "SN" text made from the serial number.
        value.setChannelDisplayLabel("Pro - S-9");
        QCOMPARE(value.displayName(), QStringLiteral("Measured Value 2: Pro - S-9"));
        // Without a channel the name says so, even though a sensor label was set just before.
        value.setChannel("CHANNEL_NONE");
        QCOMPARE(value.displayName(), QStringLiteral("Measured Value 2: (not configured)"));
        QCOMPARE(me::DeviceChannelRegistry::channelDisplayLabel("CHANNEL_3_VEX"), QStringLiteral("Slot C"));
        // The prefix alone is enough to be treated as a sensor, leaving an empty serial after "SN
        // ". Matching is case-sensitive: the lower-case id is not recognised and comes back
        // unchanged.
        QCOMPARE(me::DeviceChannelRegistry::channelDisplayLabel("CHANNEL_SENSOR:"), QStringLiteral("SN "));
        QCOMPARE(me::DeviceChannelRegistry::channelDisplayLabel("channel_sensor:x"), QStringLiteral("channel_sensor:x"));
    }

    void storedValuesReadBack() {
        struct Case { std::string channel; MS::MeasuredValueType type; MS::SubMode sub; QString channelOut, mode; };
        // The channels "None" and "" both fall back to the first slot. For pH the oxygen sub-mode
        // is ignored, and the temperature type ends up with the mode pH while its own channel is
        // kept.
        for (const Case& c : {Case{"None", MS::kO2, MS::kO2Saturation, "CHANNEL_1_VEX", "Saturation|%"},
                              Case{"", MS::kPh, MS::kO2Saturation, "CHANNEL_1_VEX", "pH"},
                              Case{"CHANNEL_2_VEX", MS::kTemperature, MS::kSubModeNone, "CHANNEL_2_VEX", "pH"}}) {
            MS::MeasuredValue stored;
            stored.set_channel(c.channel);
            stored.set_measuredvaluetype(c.type);
            stored.set_submode(c.sub);
            stored.set_totaltime(10);
            stored.set_measuringinterval(2);
            // Deliberately at odds with the other two numbers: reading back must compute 10 / 2 =
            // 5 and not trust the stored 7.
            stored.set_measuringpoints(7);
            Value value(1);
            value.fromProto(stored);
            QCOMPARE(value.channel(), c.channelOut);
            QCOMPARE(value.measurementMode(), c.mode);
            QCOMPARE(value.measuringPoints(), 5);
        }
        // Damping "NONE" has to survive the trip through the message and back.
        Value fresh(1);
        MS::MeasuredValue written;
        fresh.toProto(&written);
        QCOMPARE(written.dampinglevel(), MS::kNone);
        Value back(1);
        back.fromProto(written);
        QCOMPARE(back.dampingLevel(), QStringLiteral("NONE"));
    }

    void restoreBringsEverythingBackWithAllSignals() {
        Value value(1);
        QSignalSpy display(&value, &Value::displayNameChanged);
        // Without a backup there is nothing to restore, so the call must leave the value alone and
        // stay silent.
        value.restoreValues();
        QCOMPARE(display.count(), 0);
        value.backupValues();
        value.setMeasuredValueType("conductivity");
        value.setChannel("CHANNEL_4_VEX");
        // The edits above have already fired this signal; clearing the spy leaves only what the
        // restore sends.
        display.clear();
        QSignalSpy points(&value, &Value::measuringPointsChanged);
        // Every property's change signal, each spied once.
        std::vector<std::unique_ptr<QSignalSpy>> every;
        QSet<int> notifiers;
        const QMetaObject* meta = value.metaObject();
        // Starting at the offset leaves out inherited properties such as QObject's objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaMethod notify = meta->property(i).notifySignal();
            // Properties may share one change signal, so signals are told apart by method index; a
            // property without one is skipped.
            if (!notify.isValid() || notifiers.contains(notify.methodIndex())) continue;
            notifiers.insert(notify.methodIndex());
            // QSignalSpy expects the signature in the form the SIGNAL() macro produces, which puts
            // a "2" in front.
            every.push_back(std::make_unique<QSignalSpy>(&value, QByteArray("2") + notify.methodSignature()));
        }
        // The number of distinct change signals. It guards against the loop silently finding too
        // few, and has to be adjusted when a property with its own signal is added or removed.
        QCOMPARE(int(every.size()), 26);
        value.restoreValues();
        // The restore announces every property, including those that did not change.
        for (const auto& spy : every) QVERIFY2(spy->count() >= 1, spy->signal().constData());
        QCOMPARE(value.measuredValueType(), QStringLiteral("pH"));
        QCOMPARE(value.measurementMode(), QStringLiteral("pH"));
        QCOMPARE(value.channel(), QStringLiteral("CHANNEL_1_VEX"));
        // Type and channel both changed, yet the name and the number of points are announced once,
        // not once per restored field.
        QCOMPARE(display.count(), 1);
        QCOMPARE(points.count(), 1);
        display.clear();
        value.restoreValues();  // unchanged since: nothing fires
        QCOMPARE(display.count(), 0);
    }

    void channelsFromConnectedSensors() {
        me::DeviceChannelRegistry registry(list.get());
        IdValueList channels;
        QHash<QString, me::DeviceChannelInfo> infos;
        QVERIFY(registry.buildChannelList(&channels, &infos, {}, false, me::slotChannelIds()));
        QCOMPARE(channels.list().size(), 4);
        me::DeviceChannelRegistry none(nullptr);
        // Without a sensor list the registry answers false, and the caller's list still holds the
        // four slots.
        QVERIFY(!none.buildChannelList(&channels, &infos, {}, false, me::slotChannelIds()));
        QCOMPARE(channels.valueForId("CHANNEL_4_VEX"), QStringLiteral("Slot D"));

        // W-1 has no model, so its label falls back to the sensor type: "Conductivity - W-1".
        addSensor("W-1", smpb::WIRELESS, "Conductivity", "", "Conductivity");
        addSensor("P-1", smpb::CH_B_VEX, "pH", "PX", "pH");
        // The same serial on a second channel must not give a second entry; the label keeps the
        // model PX from the first.
        addSensor("P-1", smpb::CH_C_VEX, "pH", "Dup", "pH");
        // The channels a saved method refers to, with their saved labels. Sensors that are no
        // longer connected are kept in the list and marked unavailable, by label if there is one
        // and by serial number if not. Slots and "none" add nothing, and for the connected P-1 the
        // live label replaces "stale".
        const QHash<QString, QString> stored{{"CHANNEL_SENSOR:GONE", ""}, {"CHANNEL_SENSOR:OLD", "Old - OLD"},
                                             {"CHANNEL_2_VEX", "B"}, {"CHANNEL_NONE", ""},
                                             {"CHANNEL_SENSOR:P-1", "stale"}};
        QVERIFY(registry.buildChannelList(&channels, &infos, stored, false, me::slotChannelIds()));
        QStringList ids;
        for (const QVariant& entry : channels.list()) ids << entry.toMap().value("id").toString();
        // Four slots come first, then the connected sensors, with P-1 ahead of W-1 although it was
        // added later. Only these six are compared by position: the unavailable ones come from a
        // QHash, whose order is not fixed, so they are checked by count (4 + 2 + 2 = 8) and by id.
        QCOMPARE(ids.mid(0, 6), (QStringList{"CHANNEL_1_VEX", "CHANNEL_2_VEX", "CHANNEL_3_VEX", "CHANNEL_4_VEX",
                                              "CHANNEL_SENSOR:P-1", "CHANNEL_SENSOR:W-1"}));
        QCOMPARE(ids.size(), 8);
        QCOMPARE(channels.valueForId("CHANNEL_SENSOR:P-1"), QStringLiteral("PX - P-1"));
        QCOMPARE(channels.valueForId("CHANNEL_SENSOR:W-1"), QStringLiteral("Conductivity - W-1"));
        QCOMPARE(channels.valueForId("CHANNEL_SENSOR:GONE"), QStringLiteral("SN GONE (unavailable)"));
        QCOMPARE(channels.valueForId("CHANNEL_SENSOR:OLD"), QStringLiteral("Old - OLD (unavailable)"));
        QVERIFY(infos.value("CHANNEL_SENSOR:W-1").isWirelessSensor);
        QCOMPARE(infos.value("CHANNEL_SENSOR:P-1").uniqueId, QStringLiteral("u-P-1"));
    }

    void measuredValuesAddRemoveAndSpeeds() {
        Measurement module;
        QCOMPARE(module.mode(), QStringLiteral("continuous"));
        QCOMPARE(module.measuredValueCount(), 1);
        QVERIFY(module.allValuesConfigured());
        // One value is there from the start, so five more would make six; adding stops at four.
        for (int i = 0; i < 5; ++i) module.addMeasuredValue();
        QCOMPARE(module.measuredValueCount(), 4);
        module.removeMeasuredValue(1);
        // Removing the second value moves the third into its place, and it must now call itself
        // number 2.
        QCOMPARE(module.measuredValueAt(1)->displayName(), QStringLiteral("Measured Value 2: Slot A"));
        // A single value without a channel is enough for the whole module to count as not
        // configured.
        module.measuredValueAt(2)->setChannel("NONE");
        QVERIFY(!module.allValuesConfigured());
        // Conductivity and pH are left with two speeds, while ORP gets the full set of five, whose
        // ids, texts and order are checked together below.
        module.updateFilteredSpeedModel("conductivity");
        QCOMPARE(module.filteredSpeedModel()->rowCount(), 2);
        QCOMPARE(module.filteredSpeedModel()->list().first().toMap().value("value").toString(), QStringLiteral("Auto Read"));
        QCOMPARE(module.filteredSpeedModel()->list().at(1).toMap().value("id").toString(),
                 QStringLiteral("fixed waiting time"));
        module.updateFilteredSpeedModel("ph");
        QCOMPARE(module.filteredSpeedModel()->rowCount(), 2);
        module.updateFilteredSpeedModel("ORP");
        QStringList pairs;
        for (const QVariant& entry : module.filteredSpeedModel()->list())
            pairs << entry.toMap().value("id").toString() + "=" + entry.toMap().value("value").toString();
        QCOMPARE(pairs, QStringList({"normal=Normal", "fast=Fast", "fixed waiting time=Fixed waiting time",
                                     "autoRead=Auto Read", "individual=Individual"}));
    }

    void storedModulesLoad() {
        Measurement module;
        me::GenericMethodModule stored;
        // A stored module with a mode but no values. Loading it still leaves one value, so the
        // module is not empty.
        stored.mutable_tessaro()->mutable_measurement()->set_mode(MS::kSingle);
        QSignalSpy changed(&module, &me::MethodModuleControllerBase::configurationChanged);
        module.fromProto(stored);
        QCOMPARE(module.mode(), QStringLiteral("single"));
        QCOMPARE(module.measuredValueCount(), 1);
        QCOMPARE(module.getSummaryItems().first(), QStringLiteral("Mode: "));
        QVERIFY(changed.count() > 0);
        // The limit of four applies to adding, not to loading: six stored values are all kept and
        // written out again, so opening and saving a method loses none.
        for (int i = 0; i < 6; ++i) stored.mutable_tessaro()->mutable_measurement()->add_measuredvalues();
        module.fromProto(stored);
        QCOMPARE(module.measuredValueCount(), 6);
        const auto written = module.toProto();
        QCOMPARE(written.methodmoduletype(), std::string("measurement"));
        QCOMPARE(written.tessaro().measurement().measuredvalues_size(), 6);
    }

    void populateFromTheChosenSensor() {
        // Declared before the module that keeps a pointer to it, so it is destroyed after the
        // module.
        me::DeviceChannelRegistry registry(list.get());
        // The sensor reports its mode without a unit; the populated value must hold the full id
        // "SaturationNormalized|%".
        addSensor("O-1", smpb::CH_A_VEX, "Ralvix_Oxygen", "Oxy", "SaturationNormalized");
        addSensor("O-2", smpb::CH_B_VEX, "LYR_Oxygen", "", "Concentration");
        Measurement module(nullptr, &registry);
        // The module learns of the sensors here, so they have to be added before this call.
        module.refreshChannels();
        Value* value = module.measuredValueAt(0);
        module.populateAdapterFromDevice(0, "CHANNEL_SENSOR:O-1");
        QCOMPARE(value->measuredValueType(), QStringLiteral("O2"));
        QCOMPARE(value->measurementMode(), QStringLiteral("SaturationNormalized|%"));
        QCOMPARE(value->snNumber(), QStringLiteral("O-1"));
        QCOMPARE(value->channelDisplayLabel(), QStringLiteral("Oxy - O-1"));
        QCOMPARE(value->sensorName(), QStringLiteral("Ralvix_Oxygen"));
        // Choosing the same sensor again must not undo a mode the user has picked.
        value->setMeasurementMode("PartialPressure|mbar");
        module.populateAdapterFromDevice(0, "CHANNEL_SENSOR:O-1");
        QCOMPARE(value->measurementMode(), QStringLiteral("PartialPressure|mbar"));
        // A different sensor does replace the mode, here with the one O-2 itself reports.
        module.populateAdapterFromDevice(0, "CHANNEL_SENSOR:O-2");
        QCOMPARE(value->measurementMode(), QStringLiteral("Concentration|mg/l"));
        // A sensor that cannot be found leaves the value as it was, still showing O-2.
        module.populateAdapterFromDevice(0, "CHANNEL_SENSOR:ABSENT");
        QCOMPARE(value->snNumber(), QStringLiteral("O-2"));
        // A plain slot with no sensor in it clears the serial number and sensor type of the
        // previous choice.
        module.populateAdapterFromDevice(0, "CHANNEL_3_VEX");
        QCOMPARE(value->snNumber(), QString());
        QCOMPARE(value->sensorType(), QString());
        // The module has one value, so index 5 is out of range. The call has to return without
        // touching anything; the check is that the test gets past it.
        module.populateAdapterFromDevice(5, "CHANNEL_3_VEX");
    }
};

QTEST_GUILESS_MAIN(MeasurementModuleTest)
#include "MeasurementModuleTest.moc"
