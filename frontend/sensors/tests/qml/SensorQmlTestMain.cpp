// Qt Quick Test runner of the sensor controls and the method host's QML face: the style and the
// sensor side's types registered as the start-up does, the core and sensor trees linked in, a host
// without discovery control as "_methodHost".
#include "frontend/app/QmlRegistration.h"
#include "frontend/core/tests/qml/ArtifactsDir.h"
#include "frontend/core/themes/AppStyle.h"
#include "frontend/measurement/MethodExecutionHost.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class SensorQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        korvane::frontend::core::registerAppStyle();
        korvane::frontend::app::registration::registerSensorQmlTypes();
        korvane::frontend::app::registration::registerAppConstants();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        publishArtifactsDir(*engine->rootContext());
        engine->rootContext()->setContextProperty("_methodHost", &host);
    }

private:
    korvane::sensor::MethodExecutionHost host{nullptr, 0};
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_sensor_qmltest, SensorQmlSetup)

#include "SensorQmlTestMain.moc"
