/*
 * Checks the models behind the settings screens through the interface QML uses: role numbers, role
 * names, change signals and run-time properties. The two list models are filled, read back by role
 * and filled again, with an item model tester attached beforehand so that it watches every reload.
 * The history adapter is a plain object, so its test counts change signals instead. Role numbers
 * are written as literals, so moving a role in a model fails here.
 */
#include "frontend/sensors/settings/CalibrationHistoryAdapter.h"
#include "frontend/sensors/settings/SensorCalibrationInfoModel.h"
#include "frontend/sensors/settings/SensorSettingListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A calibration info source as the report's controller offers it.
class InfoSource : public QObject {
    Q_OBJECT

public:
    explicit InfoSource(QVariantList rows) : rows(std::move(rows)) {}
    // The model receives a bare QObject pointer, so getData must be invokable by name through the
    // meta-object.
    Q_INVOKABLE QVariantList getData() const { return rows; }

private:
    QVariantList rows;
};

// A null value leaves the "value" key out of the map altogether, which makes the incomplete row
// the loaders are compared on.
QVariantMap entry(const char* key, const char* value) {
    QVariantMap map{{QStringLiteral("key"), QString::fromUtf8(key)}};
    if (value) map.insert(QStringLiteral("value"), QString::fromUtf8(value));
    return map;
}

}  // namespace

class SettingsModelsTest : public QObject {
    Q_OBJECT

private slots:
    void settingListModelServesTheRoleTable() {
        SensorSettingListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &SensorSettingListModel::sensorSettingModelReseted);
        auto adapter = std::make_shared<SensorSettingAdapter>();
        adapter->setUuid(QStringLiteral("ph-1"));
        adapter->setSensorName(QStringLiteral("Lab pH"));
        adapter->setHMK(QStringLiteral("on"));
        adapter->setAutoCalibSupported(true);
        adapter->setCalibrationTemperatur(24.5);
        adapter->setDecimalPlaces(0);
        model.setSensorSettings({adapter, std::make_shared<SensorSettingAdapter>()});
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        // A row has no children; a list model that answered its full count here would look like an
        // endless tree to a view.
        QCOMPARE(model.rowCount(model.index(0)), 0);

        const QHash<int, QByteArray> roles = model.roleNames();
        // The 43 roles run without a gap from 257 to 299, which is why 256 and 300 are probed
        // below as the nearest invalid ones.
        QCOMPARE(roles.size(), 43);
        QCOMPARE(roles.value(257), QByteArray("sensorSetting"));
        QCOMPARE(roles.value(285), QByteArray("hmk"));
        QCOMPARE(roles.value(296), QByteArray("cellConstantOnlyManualSettable"));
        QCOMPARE(roles.value(299), QByteArray("capCoeffs"));
        const QModelIndex first = model.index(0);
        // The role hands out the raw pointer of the very adapter that was set, so it is valid only
        // as long as someone shares ownership of that adapter.
        QCOMPARE(model.data(first, 257).value<SensorSettingAdapter*>(), adapter.get());
        QCOMPARE(model.data(first, 258).toString(), QStringLiteral("ph-1"));
        QCOMPARE(model.data(first, 264).toString(), QStringLiteral("Lab pH"));
        QCOMPARE(model.data(first, 272).toDouble(), 24.5);
        QCOMPARE(model.data(first, 273).toInt(), 1);
        QCOMPARE(model.data(first, 279).toString(), QStringLiteral("0.0"));
        QCOMPARE(model.data(first, 285).toString(), QStringLiteral("on"));
        QCOMPARE(model.data(first, 296).toBool(), true);
        QVERIFY(!model.data(first, 256).isValid());
        QVERIFY(!model.data(first, 300).isValid());
        // Row 2 is one past the end, so index() itself returns an invalid index.
        QVERIFY(!model.data(model.index(2), 258).isValid());
        QVERIFY(!model.data(QModelIndex(), 258).isValid());

        // Setting an empty list still announces a reset, and the model must give up its share of
        // the adapters: a use count of 1 leaves only the test's own pointer.
        model.setSensorSettings({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.count(), 2);
        QCOMPARE(adapter.use_count(), 1);
    }

    void historyAdapterSignalsOnlyOnChange() {
        CalibrationHistoryAdapter entry;
        QSignalSpy slope(&entry, &CalibrationHistoryAdapter::slopeChanged);
        QSignalSpy cellConstant(&entry, &CalibrationHistoryAdapter::cellConstantChanged);
        QSignalSpy quality(&entry, &CalibrationHistoryAdapter::sensorQualityChanged);
        QSignalSpy name(&entry, &CalibrationHistoryAdapter::sensorNameChanged);
        // Zero is already the initial slope, so setting it is no change.
        entry.setSlope(0.0);
        QCOMPARE(slope.count(), 0);
        entry.setSlope(1.0);
        // The slope is compared with a tolerance: 1e-13 away from 1.0 counts as equal, 0.001 does
        // not.
        entry.setSlope(1.0 + 1e-13);
        QCOMPARE(slope.count(), 1);
        entry.setSlope(1.001);
        QCOMPARE(slope.count(), 2);
        entry.setCellConstant(0.475);
        entry.setCellConstant(0.475);
        // The cell constant has no such tolerance. The first 0.475 signals, its repetition does
        // not, and a difference of 1e-15 signals again, which makes two.
        entry.setCellConstant(0.475 + 1e-15);
        QCOMPARE(cellConstant.count(), 2);
        entry.setSensorQuality(QVariant(3));
        entry.setSensorQuality(QVariant(3));
        QCOMPARE(quality.count(), 1);
        entry.setSensorName(QStringLiteral("a"));
        entry.setSensorName(QStringLiteral("a"));
        QCOMPARE(name.count(), 1);
        QVERIFY(!entry.calibPointsModel());
        QVERIFY(!entry.sensorQualityHmk().isValid());
        QCOMPARE(entry.qmlPage(), TlEnums::QmlPageTypeInUi::KCalibrationPage);
        const QMetaProperty autoCalibration =
            entry.metaObject()->property(entry.metaObject()->indexOfProperty("isAutoCalibration"));
        QVERIFY(!autoCalibration.isWritable());
    }

    void infoModelLoadersDifferOnIncompleteRows() {
        SensorCalibrationInfoModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // One complete row, one without a value and one that is not a map at all.
        const QVariantList rows{entry("Slope", "-58.9 mV/pH"), entry("Comment", nullptr), QVariant(42)};
        InfoSource source(rows);
        // This loader keeps every row and shows what is missing as empty text, so the row
        // positions match those of the source.
        model.loadFromSource(&source);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.rowCount(model.index(0)), 0);
        QCOMPARE(model.data(model.index(0), 257).toString(), QStringLiteral("Slope"));
        QCOMPARE(model.data(model.index(0), 258).toString(), QStringLiteral("-58.9 mV/pH"));
        QCOMPARE(model.data(model.index(1), 258).toString(), QString());
        QCOMPARE(model.data(model.index(2), 257).toString(), QString());
        QVERIFY(!model.data(model.index(0), 259).isValid());

        // The expected warning must be registered before the call that logs it, and the test also
        // fails if it never comes. A refused source leaves the rows loaded earlier in place.
        QTest::ignoreMessage(QtWarningMsg, "Invalid calibration info source!");
        model.loadFromSource(nullptr);
        QCOMPARE(model.rowCount(), 3);
        QObject withoutGetData;
        QTest::ignoreMessage(QtWarningMsg, "Invalid calibration info source!");
        model.loadFromSource(&withoutGetData);
        QCOMPARE(model.rowCount(), 3);

        // This loader replaces the rows too, but drops the incomplete ones, so only "Slope" is
        // left of the three.
        model.setFromVariantList(rows);
        QCOMPARE(model.rowCount(), 1);
        // An empty list from a valid source is no error: it clears the model, unlike a null
        // source.
        InfoSource empty({});
        model.loadFromSource(&empty);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{257, "key"}, {258, "value"}}));
    }
};

QTEST_GUILESS_MAIN(SettingsModelsTest)
#include "SettingsModelsTest.moc"
