/*
 * Checks what the sensor setting adapter hands out after its setters ran: defaults, rounding, and
 * values withheld or replaced while no real calibration exists. Each data row carries a setup
 * function, a property name and the expected value; the test applies the setup to a fresh adapter
 * and reads the property by name. A second test walks the meta-object, so a newly added property
 * is covered without a change here.
 */
#include "frontend/sensors/settings/SensorSettingAdapter.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using Setup = std::function<void(SensorSettingAdapter&)>;
// Lets QTest carry a std::function as a data column; addColumn and QFETCH need the type known to
// the meta-type system, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Setup)

class SensorSettingAdapterTest : public QObject {
    Q_OBJECT

private slots:
    void readsWhatTheScreenShows_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        const auto none = [](SensorSettingAdapter&) {};
        // The inner lambda keeps only the pointer and runs later, in the test itself, so pass
        // string literals, which outlive the row.
        const auto onDefault = [](const char* type) {
            return [type](SensorSettingAdapter& a) {
                a.setType(QString::fromLatin1(type));
                a.setIsOndefaultCalibration(QStringLiteral("true"));
                // Differs from every expected default, so a row passes only if the stored slope is
                // ignored: pH gives -59.2, not -57.
                a.setSlope(-57.0);
            };
        };
        // The flag is a text and its spelling counts: "false" means a real calibration, while
        // "False" is treated like the default one.
        const auto calibrated = [](const QString& flag) {
            return [flag](SensorSettingAdapter& a) {
                a.setType(QStringLiteral("pH"));
                a.setIsOndefaultCalibration(flag);
                a.setSlope(-58.876);
                a.setSensorQuality(QStringLiteral("++"));
            };
        };
        // The count of calibration points decides the rounding: with 0 points 12.345 stays as it
        // is, with 2 it reads 12.3, and 24.96 reads 25.0.
        const auto points = [](int count) {
            return [count](SensorSettingAdapter& a) {
                a.setZeroPoint(12.345);
                a.setCalibrationTemperatur(24.96);
                a.setCalibrationresultmeasurementSize(count);
            };
        };
        QTest::newRow("fresh decimal places") << Setup(none) << QByteArray("decimalPlaces") << QVariant(1);
        QTest::newRow("fresh quality") << Setup(none) << QByteArray("sensorQuality") << QVariant(QString());
        QTest::newRow("fresh slope without type") << Setup(none) << QByteArray("slope") << QVariant(0.0);
        QTest::newRow("fresh zero point") << Setup(none) << QByteArray("zeroPoint") << QVariant(0.0);
        QTest::newRow("fresh salinity") << Setup(none) << QByteArray("salinityManValue") << QVariant("0.0");
        QTest::newRow("fresh response time") << Setup(none) << QByteArray("responseTime") << QVariant("30");
        QTest::newRow("fresh min cell constant") << Setup(none) << QByteArray("minCellConstant") << QVariant(0.45);
        QTest::newRow("fresh max cell constant") << Setup(none) << QByteArray("maxCellConstant") << QVariant(0.5);
        QTest::newRow("fresh default cell constant")
            << Setup(none) << QByteArray("defaultCellConstant") << QVariant(0.475);
        QTest::newRow("fresh salinity state") << Setup(none) << QByteArray("salinityAdjustState") << QVariant("T_off");
        QTest::newRow("pH default slope") << Setup(onDefault("pH")) << QByteArray("slope") << QVariant(-59.2);
        QTest::newRow("oxygen default slope") << Setup(onDefault("LYR_Oxygen")) << QByteArray("slope") << QVariant(1.0);
        QTest::newRow("conductivity default slope")
            << Setup(onDefault("Conductivity")) << QByteArray("slope") << QVariant(0.0);
        // Two decimals for the slope: -58.876 becomes -58.88.
        QTest::newRow("calibrated slope rounded")
            << Setup(calibrated(QStringLiteral("false"))) << QByteArray("slope") << QVariant(-58.88);
        QTest::newRow("calibrated quality")
            << Setup(calibrated(QStringLiteral("false"))) << QByteArray("sensorQuality") << QVariant("++");
        QTest::newRow("capital False is no real calibration")
            << Setup(calibrated(QStringLiteral("False"))) << QByteArray("slope") << QVariant(-59.2);
        QTest::newRow("capital False hides quality")
            << Setup(calibrated(QStringLiteral("False"))) << QByteArray("sensorQuality") << QVariant(QString());
        QTest::newRow("zero point without points") << Setup(points(0)) << QByteArray("zeroPoint") << QVariant(12.345);
        QTest::newRow("zero point with points") << Setup(points(2)) << QByteArray("zeroPoint") << QVariant(12.3);
        QTest::newRow("calibration temperature with points")
            << Setup(points(2)) << QByteArray("calibrationTemperatur") << QVariant(25.0);
        QTest::newRow("empty user") << Setup([](SensorSettingAdapter& a) { a.setUser(QString()); })
                                    << QByteArray("user") << QVariant("-");
        QTest::newRow("named user") << Setup([](SensorSettingAdapter& a) { a.setUser(QStringLiteral("anna")); })
                                    << QByteArray("user") << QVariant("anna");
        QTest::newRow("salinity no number")
            << Setup([](SensorSettingAdapter& a) { a.setSalinityManValue(QStringLiteral("abc")); })
            << QByteArray("salinityManValue") << QVariant("0.0");
        QTest::newRow("salinity one decimal")
            << Setup([](SensorSettingAdapter& a) { a.setSalinityManValue(QStringLiteral("35.46")); })
            << QByteArray("salinityManValue") << QVariant("35.5");
        // The text is parsed with a point as decimal separator whatever the locale, so "12,5"
        // counts as no number and falls back to "0.0".
        QTest::newRow("salinity comma is no C number")
            << Setup([](SensorSettingAdapter& a) { a.setSalinityManValue(QStringLiteral("12,5")); })
            << QByteArray("salinityManValue") << QVariant("0.0");
        // Zero is not a usable number of places; the getter gives 1, the same as for a fresh
        // adapter.
        QTest::newRow("decimal places zero") << Setup([](SensorSettingAdapter& a) { a.setDecimalPlaces(0); })
                                             << QByteArray("decimalPlaces") << QVariant(1);
        QTest::newRow("decimal places three") << Setup([](SensorSettingAdapter& a) { a.setDecimalPlaces(3); })
                                              << QByteArray("decimalPlaces") << QVariant(3);
    }

    // Through the meta-object, as QML and the list model read the adapter.
    void readsWhatTheScreenShows() {
        QFETCH(Setup, setup);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        SensorSettingAdapter adapter;
        setup(adapter);
        const QVariant value = adapter.property(property.constData());
        // property() returns an invalid variant for an unknown name, so a mistyped or renamed
        // property fails here with its name.
        QVERIFY2(value.isValid(), property.constData());
        QCOMPARE(value, expected);
    }

    // Setters must signal even when the value stays the same, since each property is written back
    // with what was just read from it. Every property therefore has to be writable and have a
    // notify signal called after itself plus "Changed".
    void everyWriteSignalsItsOwnPropertyOnly() {
        SensorSettingAdapter adapter;
        const QMetaObject* meta = adapter.metaObject();
        // Starting at the offset leaves out objectName, which comes from QObject.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QVERIFY(property.hasNotifySignal());
            QCOMPARE(QByteArray(property.notifySignal().name()), QByteArray(property.name()) + "Changed");
            QSignalSpy own(&adapter, property.notifySignal());
            QSignalSpy deviceName(&adapter, &SensorSettingAdapter::calibrationDeviceNameChanged);
            QVERIFY(property.write(&adapter, property.read(&adapter)));
            QCOMPARE(own.count(), 1);
            // The device name signal must not come along with another property's write; for the
            // device name itself the count above already applies.
            if (QByteArray(property.name()) != "calibrationDeviceName") QCOMPARE(deviceName.count(), 0);
        }
    }
};

// The adapter needs no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(SensorSettingAdapterTest)
#include "SensorSettingAdapterTest.moc"
