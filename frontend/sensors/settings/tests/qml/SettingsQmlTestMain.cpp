// Qt Quick Test runner of the sensor settings popup: the engine is set up as the start-up does it
// (style, kit and sensor types, Korvane.Core with the keyboard controllers, every root-context
// name, English catalogue; "_catalogue" switches it). The tests write their fakes into the context names through "_context";
// "_settingsFixture" holds the real settings model, setting adapter and list models they use.
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/ContextWriter.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/sensors/SensorListModel.h"
#include "frontend/sensors/settings/SensorSettingListModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

namespace registration = korvane::frontend::app::registration;

// Sets root-context names and holds the native models and adapter the fakes hand out.
class SettingsFixture : public ContextWriter {
    Q_OBJECT
    Q_PROPERTY(QObject* sensorList READ sensorList CONSTANT)
    Q_PROPERTY(QObject* settingsModel READ settingsModel CONSTANT)
    Q_PROPERTY(QObject* settingParameter READ settingParameter CONSTANT)

public:
    explicit SettingsFixture(QQmlContext* context) : ContextWriter(context) {}

    // A choice list of texts or {"id", "value"} maps with one entry selected.
    Q_INVOKABLE QObject* listModel(const QVariantList& items, int selectedIndex) {
        return new GenericListModel(items, selectedIndex, this);
    }
    QObject* sensorList() { return &sensors; }
    QObject* settingsModel() { return &settings; }
    QObject* settingParameter() { return &parameter; }
    // One read: an adapter with the given properties becomes the settings model's only row.
    Q_INVOKABLE void loadSettings(const QVariantMap& properties) {
        auto adapter = std::make_shared<SensorSettingAdapter>();
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            if (!adapter->setProperty(it.key().toUtf8().constData(), it.value())) {
                qWarning("SettingsFixture::loadSettings: no property %s", qPrintable(it.key()));
            }
        }
        settings.setSensorSettings({adapter});
    }
    // Each row: [uuid, name, connected]; the rows replace the list's sensors.
    Q_INVOKABLE void fillSensorList(const QVariantList& rows) {
        sensors.clearSensors();
        for (const QVariant& value : rows) {
            const QVariantList row = value.toList();
            sensors.addOrUpdateSensor(std::make_shared<SensorAdapter>(row.value(0).toString(), row.value(1).toString(),
                                                                      row.value(2).toBool(), 3));
        }
    }

private:
    SensorListModel sensors;
    SensorSettingListModel settings;
    SensorSettingAdapter parameter;
};

class SettingsQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        startup.registerTypes();
        registration::registerSensorQmlTypes();
        registration::registerAppConstants();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        QQmlContext& context = *engine->rootContext();
        startup.publish(context);
        fixture = std::make_unique<SettingsFixture>(&context);
        context.setContextProperty("_context", fixture.get());
        context.setContextProperty("_settingsFixture", fixture.get());
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        context.setContextProperty("_catalogue", catalogue.get());
    }

    void cleanupTestCase() {
        fixture.reset();
        catalogue.reset();
    }

private:
    StartupQmlEngine startup;
    std::unique_ptr<SettingsFixture> fixture;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_sensor_settings_qmltest, SettingsQmlSetup)

#include "SettingsQmlTestMain.moc"
