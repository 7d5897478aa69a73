// The sensor adapter: initial values, write kinds, mode choice, calibration summaries and the
// value look-up with its re-ranging of conductivity values.
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorTypeColors.h"
#include "SensorFixtures.h"

#include <QSignalSpy>
#include <QtTest>

#include "calculation/ValueCurrency.h"

#include <cmath>
#include <limits>

using fixtures::parameter;

namespace {

// Collects warnings while alive.
class WarningLog {
public:
    // Hooks Qt's message output for the lifetime of this object; the previous handler is kept so
    // that the destructor can put it back.
    WarningLog() {
        // The list is static and outlives the log, so without this the warnings of an earlier test
        // would add to the counts of the next one.
        lines().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and reaches
        // the list through the static lines(). While it is installed, messages of other levels are
        // dropped and warnings are not passed on to the previous handler.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) lines() << text;
        });
    }
    // Restores whatever was installed at construction, so nested logs must end in the reverse
    // order of their creation.
    ~WarningLog() { qInstallMessageHandler(previous); }
    // Created at first use and shared by the handler and the tests. The lines stay readable after
    // a log has ended, until the next one is constructed.
    static QStringList& lines() {
        static QStringList all;
        return all;
    }

private:
    QtMessageHandler previous;
};

// Hands the whole list over in one updateParameters call, so one call here stands for one update
// of the sensor, not one per parameter.
void giveParameters(SensorAdapter& adapter, std::initializer_list<SensorAdapter::Parameter> parameters) {
    adapter.updateParameters(SensorAdapter::Parameters(parameters.begin(), parameters.end()));
}

}  // namespace

// Each test builds its own adapters, so no adapter state passes from one slot to the next. Qt Test
// calls the private slots itself, and a slot ending in _data supplies the rows for the slot of the
// same name without the ending.
class SensorAdapterTest : public QObject {
    Q_OBJECT

private slots:
    void newAdapterStartsWithItsInitialValues() {
        SensorAdapter adapter;
        QVERIFY(adapter.autoReadDone());
        QVERIFY(adapter.calibrationIsValid());
        QVERIFY(adapter.calibrationAcceptable());
        QCOMPARE(adapter.qualityMode(), TlEnums::SensorQualityModeType::UnknownMode);
        QCOMPARE(adapter.hmkInitialSlope(), -1.0);
        QCOMPARE(adapter.hmkInitialOffset(), -1.0);
        // NaN rather than 0 marks a temperature that was not given, since 0 would be a usable
        // reading.
        QVERIFY(std::isnan(adapter.manualTemperature()));
        QCOMPARE(adapter.sensorQuality(), QString(""));
        QCOMPARE(adapter.sensorName(), QString(" "));
        // QString compares a null and an empty string as equal, so only isNull can show that the
        // mode starts non-null while the unit starts null.
        QVERIFY(!adapter.currentSensorMode().isNull());
        QVERIFY(adapter.sensorUnit().isNull());
    }

    // C stores and emits on change only, A always, F counts doubles within 1e-12 as equal.
    void settersFollowTheirWriteKinds() {
        SensorAdapter adapter;
        const struct {
            const char* signal;
            std::function<void()> write;
            // Signals that the second, equal write adds: 0 for kinds C and F, 1 for kind A.
            int emitsOnRepeat;
        } cases[] = {
            {SIGNAL(commentChanged()), [&] { adapter.setComment("x"); }, 0},
            {SIGNAL(virtualChannelTypeChanged()), [&] { adapter.setVirtualChannelType(3); }, 0},
            {SIGNAL(isAvailableChanged()), [&] { adapter.setIsAvailable(true); }, 1},
            {SIGNAL(desiredStateChanged()), [&] { adapter.setDesiredState("connected"); }, 1},
            {SIGNAL(autoReadDoneChanged()), [&] { adapter.setAutoReadDone(false); }, 1},
            {SIGNAL(calibrationBuffersChanged()), [&] { adapter.assignCalibrationBuffers({4.0, 7.0}); }, 1},
            {SIGNAL(lyrSlopeChanged()), [&] { adapter.setLyrSlope(0.5); }, 0},
            {SIGNAL(hmkInitialSlopeChanged()), [&] { adapter.setHmkInitialSlope(58.1); }, 0},
        };
        for (const auto& entry : cases) {
            // The spy sees both writes of its case. The first one must change the value, because a
            // C or F setter is silent otherwise; hence values unlike the initial ones, such as
            // 58.1 against -1 for the slope.
            QSignalSpy spy(&adapter, entry.signal);
            entry.write();
            entry.write();
            QCOMPARE(spy.count(), 1 + entry.emitsOnRepeat);
        }
        QSignalSpy slope(&adapter, SIGNAL(lyrSlopeChanged()));
        // Relies on the 0.5 left by the table above. The sum is a different double, but the gap of
        // 1e-15 is below 1e-12, so nothing is emitted.
        adapter.setLyrSlope(0.5 + 1e-15);
        QCOMPARE(slope.count(), 0);
        QSignalSpy temperature(&adapter, SIGNAL(manualTemperatureChanged()));
        // The old value is NaN, and a comparison such as "difference above 1e-12" is false for
        // NaN, so this first write must be recognised as a change in its own right.
        adapter.setManualTemperature(20);
        QCOMPARE(temperature.count(), 1);
        // Each quality setter announces the rating text first.
        QSignalSpy quality(&adapter, SIGNAL(sensorQualityChanged()));
        // Writing 3 twice gives two signals, so the announcement does not depend on the value
        // having changed.
        adapter.setHmkQualityValue(3);
        adapter.setHmkQualityValue(3);
        QCOMPARE(quality.count(), 2);
    }

    void autoReadRequestIsRaisedOnceAndNotWhileRunning() {
        SensorAdapter adapter;
        QSignalSpy raised(&adapter, &SensorAdapter::autoReadRequestRaised);
        QSignalSpy changed(&adapter, &SensorAdapter::autoReadRequestedChanged);
        adapter.setAutoReadRequested(true);
        // The request is already up, so this repeat neither raises it again nor counts as a
        // change.
        adapter.setAutoReadRequested(true);
        QCOMPARE(raised.count(), 1);
        // The signal carries the adapter itself, so one receiver can serve several sensors.
        QCOMPARE(raised.first().first().value<SensorAdapter*>(), &adapter);
        adapter.setAutoReadRequested(false);
        adapter.setAutoReadStarted(true);
        adapter.setAutoReadRequested(true);
        // Changes: up, down, up again, which makes 3; the repeated request adds none. The last
        // rise sets the property but raises nothing, because the auto-read has been marked as
        // started.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(raised.count(), 1);
    }

    void firstUpdateChoosesAModeAndLaterOnesKeepIt() {
        SensorAdapter oxygen;
        // Concentration is chosen although it is listed second, so the first choice does not
        // simply follow the order of the modes. The unit comes along with it.
        giveParameters(oxygen, {parameter("Oxygen", {{"Saturation", "%", 90}, {"Concentration", "mg/l", 8}})});
        QCOMPARE(oxygen.currentSensorMode(), QString("Concentration"));
        QCOMPARE(oxygen.sensorUnit(), QString("mg/l"));
        QVERIFY(oxygen.sensorConnected());
        oxygen.setCurrentSensorMode("Saturation");
        // The user's mode survives the update while the value is taken from the new data, 91
        // instead of 90.
        giveParameters(oxygen, {parameter("Oxygen", {{"Saturation", "%", 91}, {"Concentration", "mg/l", 8}})});
        QCOMPARE(oxygen.currentSensorMode(), QString("Saturation"));
        QCOMPARE(oxygen.sensorValue(), 91.0);

        SensorAdapter single;
        // Without a Concentration mode the choice falls to the only mode there is.
        giveParameters(single, {parameter("Oxygen", {{"Saturation", "%", 90}})});
        QCOMPARE(single.currentSensorMode(), QString("Saturation"));

        // A mode the first parameter lacks keeps the old unit, and still announces all four.
        QSignalSpy unit(&single, &SensorAdapter::sensorUnitChanged);
        QSignalSpy mode(&single, &SensorAdapter::currentSensorModeChanged);
        single.setCurrentSensorMode("Pressure");
        // The repeat is announced as well: both spies count 2 although neither the mode nor the
        // unit changes the second time.
        single.setCurrentSensorMode("Pressure");
        QCOMPARE(single.sensorUnit(), QString("%"));
        QCOMPARE(unit.count(), 2);
        QCOMPARE(mode.count(), 2);
    }

    void turbidityStoredModeWinsAtEveryUpdate() {
        SensorAdapter turbidity;
        SensorAdapter::MeasureInfo info;
        info.mutable_sensor_info()->set_sensor_type(proto::korvane::ds::sensorsmessages::TYPE_TURBIDITY);
        // The stored mode has to be in place before the first parameters arrive, as they trigger
        // the choice.
        info.mutable_sensor_settings()->set_measurement_mode("FNU");
        turbidity.updateMeasureInfo(info);
        // NTU is listed first, so a result of FNU can only come from the stored setting and not
        // from the order.
        const auto reading = parameter("Turbidity", {{"NTU", "NTU", 1.5}, {"FNU", "FNU", 1.6}});
        giveParameters(turbidity, {reading});
        QCOMPARE(turbidity.currentSensorMode(), QString("FNU"));
        // A selection by hand lasts only until the next update, which brings the stored FNU back.
        turbidity.setCurrentSensorMode("NTU");
        giveParameters(turbidity, {reading});
        QCOMPARE(turbidity.currentSensorMode(), QString("FNU"));
    }

    void sensorModesLeaveOutConductanceAndRepeats() {
        SensorAdapter adapter;
        // The two Conductivity entries differ in unit and value, yet give one mode: repeats are
        // recognised by name alone.
        giveParameters(adapter, {parameter("Conductivity", {{"Conductivity", "\u00B5S/cm", 1},
                                                            {"Conductance", "\u00B5S", 2},
                                                            {"Conductivity", "mS/cm", 3}})});
        QCOMPARE(adapter.sensorModes(), QStringList{"Conductivity"});
    }

    // A renamed sensor must show its new name on every bound view.
    void measureInfoAnnouncesNameModeAndTypeCodeChanges() {
        SensorAdapter adapter;
        SensorAdapter::MeasureInfo info;
        info.mutable_sensor_info()->set_sensor_type(proto::korvane::ds::sensorsmessages::TYPE_PH);
        info.mutable_sensor_settings()->set_sensor_name("Bench pH");
        QSignalSpy name(&adapter, &SensorAdapter::sensorNameChanged);
        QSignalSpy mode(&adapter, &SensorAdapter::measurementModeChanged);
        QSignalSpy type(&adapter, &SensorAdapter::sensorTypeEnumChanged);
        adapter.updateMeasureInfo(info);
        // The same message again must stay silent, which the counts of 1 below prove. No
        // measurement mode is set yet, so its spy stays at 0.
        adapter.updateMeasureInfo(info);
        QCOMPARE(name.count(), 1);
        QCOMPARE(type.count(), 1);
        QCOMPARE(mode.count(), 0);
        // The message is reused with only the name and the mode changed; the type count is not
        // checked again.
        info.mutable_sensor_settings()->set_sensor_name("Tank pH");
        info.mutable_sensor_settings()->set_measurement_mode("mV");
        adapter.updateMeasureInfo(info);
        QCOMPARE(adapter.sensorName(), QString("Tank pH"));
        QCOMPARE(name.count(), 2);
        QCOMPARE(mode.count(), 1);
    }

    void wirelessInfoPlacesTheSensorOnTheWirelessSlot() {
        SensorAdapter adapter;
        // Raised beforehand, so that the last check shows the wireless update dropping a pending
        // request.
        adapter.setAutoReadRequested(true);
        proto::korvane::ds::wireless::AvailableWirelessSensorInfo wireless;
        wireless.set_unique_id("w1");
        wireless.set_model("OxyW");
        wireless.set_serial_number("77");
        adapter.updateWirelessInfo(wireless);
        QCOMPARE(adapter.sensorSlot(), QString("ZOV"));
        QCOMPARE(adapter.channelType(), TlEnums::SensorChannelType::Wireless);
        // The name is made of model and serial number, joined by a space.
        QCOMPARE(adapter.sensorName(), QString("OxyW 77"));
        QVERIFY(!adapter.autoReadRequested());
    }

    void calibrationSummaryAppliesAvailabilityAndQuality() {
        SensorAdapter adapter;
        SensorAdapter::CalibrationSummary summary;
        // Not available while valid and on default are both set: availability overrules both, so
        // the adapter must report false for each.
        summary.set_available(false);
        summary.set_valid(true);
        summary.set_on_default(true);
        // An unknown mode does not stay unknown here: the adapter ends in standard mode and rates
        // by the standard quality, two plus giving "++".
        summary.set_quality_mode(proto::korvane::ds::sensorevents::QUALITY_MODE_UNKNOWN);
        summary.set_std_quality(proto::korvane::ds::sensorevents::STD_QUALITY_TWO_PLUS);
        QSignalSpy quality(&adapter, &SensorAdapter::sensorQualityChanged);
        adapter.updateCalibration(summary);
        QVERIFY(!adapter.calibrationIsValid());
        QVERIFY(!adapter.isOnDefault());
        QCOMPARE(adapter.qualityMode(), TlEnums::SensorQualityModeType::StandardMode);
        QCOMPARE(adapter.sensorQuality(), QString("++"));
        // One summary raises this signal three times, so a listener must cope with repeats within
        // a single update.
        QCOMPARE(quality.count(), 3);
        // No completion time was set, and that leaves a null time instead of an error or a default
        // date.
        QVERIFY(adapter.calibrationCompletedAt().isNull());

        summary.set_quality_mode(proto::korvane::ds::sensorevents::QUALITY_MODE_HMK);
        summary.set_hmk_quality(130);
        summary.set_completed_at("2026-01-02T10:00:00Z");
        summary.set_interval_days(7);
        // The summary is still marked not available, yet the quality and the interval are taken
        // over; only the valid and default flags depend on availability.
        adapter.updateCalibration(summary);
        // The percentage is limited to 0 to 100 for display: 130 reads "100 %", and -5 below reads
        // "0 %".
        QCOMPARE(adapter.sensorQuality(), QString("100 %"));
        QCOMPARE(adapter.calibrationInterval(), 7);
        adapter.setHmkQualityValue(-5);
        QCOMPARE(adapter.sensorQuality(), QString("0 %"));
    }

    // Without a catalogue the two words read as their keys.
    void calibrationQualityTextTranslatesOnlyItsWords() {
        // The first argument is the quality mode: 0 rates by the second argument, 1 shows the
        // third as a percentage. The argument of the other mode is ignored.
        QCOMPARE(SensorAdapter::calibrationQualityText(0, 0, 0), QString("T_No_Rating"));
        QCOMPARE(SensorAdapter::calibrationQualityText(0, 4, 0), QString("T_Error"));
        QCOMPARE(SensorAdapter::calibrationQualityText(0, 3, 0), QString("+++"));
        QCOMPARE(SensorAdapter::calibrationQualityText(1, 0, 85), QString("85 %"));
        // A standard quality outside the known steps, or an unknown mode, gives a null string and
        // not one of the words.
        QVERIFY(SensorAdapter::calibrationQualityText(0, 9, 0).isNull());
        QVERIFY(SensorAdapter::calibrationQualityText(-1, 1, 0).isNull());
    }

    // Reported value and unit to what the adapter shows.
    void conductivityFamilyIsReRanged_data() {
        // The column names must match the QFETCH names in the test below, which looks them up by
        // text at run time.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("reported");
        QTest::addColumn<double>("shown");
        QTest::addColumn<QString>("shownUnit");
        QTest::newRow("small conductivity") << "Conductivity" << "\u00B5S/cm" << 150.0 << 150.0 << "\u00B5S/cm";
        QTest::newRow("whole uS") << "Conductivity" << "\u00B5S/cm" << 1234.56 << 1235.0 << "\u00B5S/cm";
        QTest::newRow("mS two decimals") << "Conductivity" << "\u00B5S/cm" << 12345.0 << 12.35 << "mS/cm";
        QTest::newRow("mS one decimal") << "Conductivity" << "\u00B5S/cm" << 25000.0 << 25.0 << "mS/cm";
        QTest::newRow("megaohm") << "Resistivity" << "M\u03A9*cm" << 3.2 << 3.2 << "M\u03A9\u00B7cm";
        // Below one megaohm the value moves to the smaller unit: 0.5 times 1000 gives 500. The
        // asterisk of the reported unit is replaced by a middle dot in each resistivity row.
        QTest::newRow("kiloohm") << "Resistivity" << "M\u03A9*cm" << 0.5 << 500.0 << "k\u03A9\u00B7cm";
        QTest::newRow("ohm") << "Resistivity" << "\u03A9*cm" << 1500.0 << 1500.0 << "\u03A9\u00B7cm";
        QTest::newRow("TDS g/l") << "TDS" << "mg/l" << 2500.0 << 2.5 << "g/l";
        // A value that already arrives in g/l must not be divided by 1000 a second time.
        QTest::newRow("TDS already g/l") << "TDS" << "g/l" << 2.5 << 2.5 << "g/l";
        QTest::newRow("negative stays") << "Conductivity" << "\u00B5S/cm" << -3.0 << -3.0 << "\u00B5S/cm";
    }

    void conductivityFamilyIsReRanged() {
        QFETCH(QString, mode);
        QFETCH(QString, unit);
        QFETCH(double, reported);
        QFETCH(double, shown);
        QFETCH(QString, shownUnit);
        SensorAdapter adapter;
        // The parameter is named Conductivity in every row, so the re-ranging has to go by mode
        // and unit.
        giveParameters(adapter, {parameter("Conductivity", {{mode.toStdString(), unit.toStdString(), reported}})});
        adapter.setCurrentSensorMode(mode);
        // Created after the mode is set, so it counts only what reading the value and the unit
        // emits. Reading must announce nothing, or a view bound to the unit would be notified by
        // its own reads.
        QSignalSpy unitChanged(&adapter, &SensorAdapter::sensorUnitChanged);
        QCOMPARE(adapter.sensorValue(), shown);
        QCOMPARE(adapter.sensorUnit(), shownUnit);
        QCOMPARE(unitChanged.count(), 0);
        // The look-up by mode must give the same re-ranged pair as the current value does.
        QCOMPARE(adapter.valueForMode(mode), shown);
        QCOMPARE(adapter.unitForMode(mode), shownUnit);
    }

    void conductanceIsTakenOnlyBeforeTheSelectedMode() {
        SensorAdapter before;
        giveParameters(before, {parameter("Conductivity", {{"Conductance", "\u00B5S", 42}, {"Conductivity", "\u00B5S/cm", 100}})});
        // The result is dropped on purpose: the look-up for the selected mode notes the
        // conductance it passes on the way.
        before.sensorValue();
        QCOMPARE(before.sensorValueConductance(), 42.0);

        SensorAdapter after;
        giveParameters(after, {parameter("Conductivity", {{"Conductivity", "\u00B5S/cm", 100}, {"Conductance", "\u00B5S", 42}})});
        after.sensorValue();
        // Here the selected mode comes first and the look-up ends there, so the conductance behind
        // it is never seen and stays NaN.
        QVERIFY(std::isnan(after.sensorValueConductance()));
    }

    void missingValueWarnsWithEveryParameterAndMode() {
        WarningLog log;
        SensorAdapter empty;
        QVERIFY(std::isnan(empty.sensorValue()));
        QCOMPARE(WarningLog::lines().size(), 1);
        QCOMPARE(WarningLog::lines().first().count("<INVALID_VAL>"), 1);
        // The look-ups by mode report a missing value through NaN and a null unit only; the
        // warning count stays at 1.
        QVERIFY(std::isnan(empty.valueForMode("pH")));
        QVERIFY(empty.unitForMode("pH").isNull());
        QCOMPARE(WarningLog::lines().size(), 1);

        SensorAdapter ph;
        giveParameters(ph, {fixtures::phParameter(7.01), fixtures::temperature(21.5)});
        // Switches away and back, so that the value is looked up for a mode set explicitly.
        ph.setCurrentSensorMode("mV");
        ph.setCurrentSensorMode("pH");
        QCOMPARE(ph.sensorValue(), 7.01);
        QCOMPARE(ph.sensorTemperature(), 21.5);
        QVERIFY(!ph.isManualTemperatureComp());
        QCOMPARE(WarningLog::lines().size(), 1);
    }

    void temperatureFallsBackToAuxiliaryThenManual() {
        WarningLog log;
        SensorAdapter adapter;
        adapter.setManualTemperature(19);
        giveParameters(adapter, {fixtures::phParameter(7)});
        QCOMPARE(adapter.sensorTemperature(), 19.0);
        QVERIFY(adapter.isManualTemperatureComp());
        // Both warnings date from before the auxiliary parameter exists. The text lists the modes
        // that were there, so a log shows what the backend did send.
        QCOMPARE(WarningLog::lines().size(), 2);
        QVERIFY(WarningLog::lines().first().contains(
            "<INVALID_VAL>    Mode: Name=pH Unit=pH Value=7\n"));
        // The manual 19 is still set, but a measured auxiliary temperature goes before it.
        giveParameters(adapter, {fixtures::phParameter(7),
                                 parameter("auxiliaryTemperature", {{"Temperature", "\u00B0C", 23}})});
        QCOMPARE(adapter.sensorTemperature(), 23.0);
    }

    // A value is current from its read time until the limit; a read time later than now, the
    // largest one too, is none.
    void valueCurrentFollowsTheReadTime() {
        SensorAdapter adapter;
        // Values count as current only for a connected sensor, and no parameter update takes place
        // here.
        adapter.setSensorConnected(true);
        const qint64 now = korvane::calculation::monotonicNowMs();
        adapter.updateReadTime(now - 100, true);
        QVERIFY(adapter.valueCurrent());
        // No further call is made: the value expires by itself. The limit is 2000 ms, as the list
        // test's age check shows, so with a read time 100 ms back it turns after about 1.9 s.
        QTRY_VERIFY_WITH_TIMEOUT(!adapter.valueCurrent(), 4000);
        // The largest value also checks the arithmetic: adding the limit to it would overflow.
        for (const qint64 later : {now + 60'000, std::numeric_limits<qint64>::max()}) {
            adapter.updateReadTime(later, true);
            QVERIFY(!adapter.valueCurrent());
            QString why;
            QVERIFY(!adapter.valuesCurrent(0, korvane::calculation::monotonicNowMs(), &why));
            QCOMPARE(why, QString("read time later than now"));
        }
        // A read time in the future leaves no trace; the next plausible one makes the value
        // current again.
        adapter.updateReadTime(korvane::calculation::monotonicNowMs(), true);
        QVERIFY(adapter.valueCurrent());
    }

    void colourTableFallsBackForUnknownTypes() {
        using korvane::sensor::SensorTypeColors;
        SensorTypeColors colors;
        QCOMPARE(colors.fill("pH"), QString("#F7EFC9"));
        QCOMPARE(colors.fill("ORP"), QString("#F7EFC9"));
        QCOMPARE(colors.line("LYR_Oxygen"), QString("#1FC0F2"));
        // Type names are matched with their case: "ph" is unknown and gets the fallback fill.
        QCOMPARE(colors.fill("ph"), QString("#FFFFFF"));
        QCOMPARE(colors.line(""), QString("#80C0FF"));
        QCOMPARE(colors.line("turbidity"), QString("#80C0FF"));
        // Every sensor type of the instrument has a pair of its own.
        for (const char* type : {"pH", "LYR_Oxygen", "Conductivity", "ORP", "Turbidity", "Ralvix_Oxygen"}) {
            // Compares with the fallback colours only. Types may share a colour, as pH and ORP do
            // for the fill; the type is passed as the message so a failure names it.
            QVERIFY2(colors.fill(type) != "#FFFFFF" && colors.line(type) != "#80C0FF", type);
        }
    }
};

// Runs with a QCoreApplication, which is enough for signals and timers. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SensorAdapterTest)
#include "SensorAdapterTest.moc"
