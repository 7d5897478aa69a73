// Qt Quick Test runner of the calibration pages: the engine set up as the start-up does it (style,
// kit and sensor library types, AppConstants, every root-context name, English catalogue). The
// tests write their fake controllers into the context names through "_context", which also makes sensors;
// "_catalogue" shows the texts of another language.
#include "frontend/app/QmlRegistration.h"
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/app/tests/qml/SensorContextFixture.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

namespace registration = korvane::frontend::app::registration;

class CalibrationPagesQmlSetup : public QObject {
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

QUICK_TEST_MAIN_WITH_SETUP(korvane_calibration_pages_qmltest, CalibrationPagesQmlSetup)

#include "CalibrationPagesQmlTestMain.moc"
