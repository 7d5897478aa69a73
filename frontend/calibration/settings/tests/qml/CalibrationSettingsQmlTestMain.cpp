// Qt Quick Test runner of the calibration settings pages: the engine set up as the start-up does
// (style, kit and sensor-library types with the calibration setting enumerations, Korvane.Core
// with the keyboard controllers, every root-context name, the English catalogue). The tests write
// their fake controllers into the context names through "_context"; "_fahrenheit" is a real
// temperature unit controller set to Fahrenheit, for the pages that show temperatures; "_catalogue"
// shows the texts of another language.
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/ContextWriter.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/calibration/settings/TemperatureController.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

namespace registration = korvane::frontend::app::registration;

class CalibrationSettingsQmlSetup : public QObject {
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
        writer = std::make_unique<ContextWriter>(&context);
        context.setContextProperty("_context", writer.get());
        context.setContextProperty("_fahrenheit", &fahrenheit);
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        context.setContextProperty("_catalogue", catalogue.get());
    }

    void cleanupTestCase() { catalogue.reset(); }

private:
    StartupQmlEngine startup;
    std::unique_ptr<ContextWriter> writer;
    std::unique_ptr<CatalogueSwitch> catalogue;
    TemperatureController fahrenheit{nullptr, [] { return TemperatureController::kFahrenheit; }};
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_calibration_settings_qmltest, CalibrationSettingsQmlSetup)

#include "CalibrationSettingsQmlTestMain.moc"
