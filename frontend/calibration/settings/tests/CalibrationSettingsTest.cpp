#include "frontend/calibration/settings/CalibrationResultPoints.h"
#include "frontend/calibration/settings/TemperatureController.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

class CalibrationSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void convertsByTheProvidersUnit_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("celsius");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("unit");
        QTest::newRow("fahrenheit 25") << 2 << 25.0 << 77.0 << QStringLiteral("°F");
        QTest::newRow("fahrenheit -40") << 2 << -40.0 << -40.0 << QStringLiteral("°F");
        QTest::newRow("fahrenheit 0") << 2 << 0.0 << 32.0 << QStringLiteral("°F");
        QTest::newRow("celsius") << 1 << 25.0 << 25.0 << QStringLiteral("°C");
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
        TemperatureController controller(nullptr, [&code] { return code; });
        QSignalSpy changed(&controller, &TemperatureController::temperatureUnitChanged);
        code = 2;
        controller.onTemperatureConfigUpdated();
        controller.onTemperatureConfigUpdated();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(controller.temperatureUnit(), QStringLiteral("°F"));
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
        points.append(input);
        QCOMPARE(points.rowCount(), 2);
        QCOMPARE(points.rowCount(points.index(0)), 0);
        QCOMPARE(points.data(points.index(0), CalibrationResultPoints::MeasuredValueMvRole).toDouble(), 176.0);
        QCOMPARE(points.data(points.index(1), CalibrationResultPoints::AssumedPhValueRole).toDouble(), 7.0);
        QVERIFY(!points.data(points.index(0), Qt::UserRole + 5).isValid());
        QCOMPARE(points.roleNames().value(CalibrationResultPoints::MeasuredValueMvRole),
                 QByteArray("measuredValue_mV"));
    }
};

QTEST_GUILESS_MAIN(CalibrationSettingsTest)
#include "CalibrationSettingsTest.moc"
