// Qt Quick Test runner of the measuring views: the engine set up as the start-up does it (style,
// kit and sensor library types, AppConstants, every root-context name, English catalogue). The
// tests write their fakes into the context names through "_context", which also makes sensors;
// "_catalogue" shows the texts of another language.
#include "frontend/app/QmlRegistration.h"
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/app/tests/qml/SensorContextFixture.h"
#include "frontend/methodeditor/MethodEditorController.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>
#include <QtQuickTest>

#include <memory>

namespace registration = korvane::frontend::app::registration;

class MeasurementQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        startup.registerTypes();
        registration::registerSensorQmlTypes();
        registration::registerAppConstants();
        // The method lists open the editor in its modes; the editor itself is not built here.
        qmlRegisterUncreatableType<korvane::tessaro::frontend::methodeditor::MethodEditorController>(
            "Korvane.Tessaro", 1, 0, "MethodEditorController",
            QStringLiteral("MethodEditorController cannot be created in QML - use TessaroControllers.methodEditor"));
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        QQmlContext& context = *engine->rootContext();
        startup.publish(context);
        fixture = std::make_unique<SensorContextFixture>(&context);
        context.setContextProperty("_context", fixture.get());
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        context.setContextProperty("_catalogue", catalogue.get());
    }

    void cleanupTestCase() {
        fixture.reset();
        catalogue.reset();
    }

private:
    StartupQmlEngine startup;
    std::unique_ptr<SensorContextFixture> fixture;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_measurement_qmltest, MeasurementQmlSetup)

#include "MeasurementQmlTestMain.moc"
