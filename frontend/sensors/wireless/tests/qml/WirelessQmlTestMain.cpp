// Qt Quick Test runner of the wireless screen: the real controller over a sensor list service
// without stream, fed by the tests through "_wirelessFixture", and a measurement service on
// loopback that records the controller's calls.
#include "frontend/app/QmlRegistration.h"
#include "frontend/core/tests/qml/ArtifactsDir.h"
#include "frontend/core/themes/AppStyle.h"
#include "frontend/sensors/wireless/WirelessSensorController.h"
#include "FakeMeasurementService.h"
#include "SensorFixtures.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTranslator>
#include <QtQuickTest>

using namespace korvane::frontend::sensors;

// Feeds wireless states and reports what the backend was asked.
class WirelessFixture : public QObject {
    Q_OBJECT
    Q_PROPERTY(int maxConnectedSensorCount MEMBER maxSensors NOTIFY maxSensorsChanged)
    Q_PROPERTY(bool wirelessScreenActive MEMBER screenActive)

public:
    WirelessFixture()
        : client(new SensorEventStreamClient(nullptr, {})),
          service(std::unique_ptr<SensorEventStreamClient>(client)),
          controller(nullptr, sensorListAccessOf(service), backend.target()) {
        connect(&service, &SensorListService::sensorsUpdated, &controller, &WirelessSensorController::onSensorsUpdated);
    }
    WirelessSensorController* ctrl() { return &controller; }

    // Each entry: [uuid, actual state, desired state, model]; adapters is the adapter count.
    Q_INVOKABLE void feed(const QVariantList& entries, int adapters) {
        auto event = fixtures::snapshot({});
        event.mutable_wireless_state()->set_adapter_count(adapters);
        for (const QVariant& value : entries) {
            const QStringList e = value.toStringList();
            auto* entry = event.mutable_wireless_state()->add_sensors();
            entry->set_unique_id(e.value(0).toStdString());
            entry->set_actual_connection_state(e.value(1).toStdString());
            entry->set_desired_connection_state(e.value(2).toStdString());
            entry->set_model(e.value(3, "W").toStdString());
            entry->set_type("LYR_Oxygen");
            entry->set_serial_number("S-" + e.value(0).toStdString());
        }
        emit client->eventReceived(event);
    }
    Q_INVOKABLE QStringList calls() { return backend.received(); }
    Q_INVOKABLE void setScanActive(bool active) { backend.scanActive = active; }
    // What the method host is told of sensor screens.
    Q_INVOKABLE void sensorScreenOpened() { ++sensorScreens; }
    Q_INVOKABLE void sensorScreenClosed() { --sensorScreens; }
    Q_INVOKABLE int openSensorScreens() const { return sensorScreens; }

    int maxSensors = 4;

signals:
    void maxSensorsChanged();

public:
    bool screenActive = false;
    int sensorScreens = 0;

private:
    fixtures::FakeMeasurementService backend;
    SensorEventStreamClient* client;
    SensorListService service;
    WirelessSensorController controller;
};

class WirelessQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        korvane::frontend::core::registerAppStyle();
        korvane::frontend::app::registration::registerSensorQmlTypes();
        korvane::frontend::app::registration::registerAppConstants();
        // The screen's texts as the start-up shows them on a new device.
        if (english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE))) QCoreApplication::installTranslator(&english);
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        fixture = std::make_unique<WirelessFixture>();
        auto* context = engine->rootContext();
        publishArtifactsDir(*context);
        context->setContextProperty("_wirelessFixture", fixture.get());
        context->setContextProperty("_wirelessSensorCtrl", fixture->ctrl());
        context->setContextProperty("_sensorManager", fixture.get());
        context->setContextProperty("_vexAutoReadStateHandler", fixture.get());
        context->setContextProperty("_methodHost", fixture.get());
    }

private:
    std::unique_ptr<WirelessFixture> fixture;
    QTranslator english;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_wireless_qmltest, WirelessQmlSetup)

#include "WirelessQmlTestMain.moc"
