// Qt Quick Test runner of the first screen: the engine is set up as the start-up does it (style,
// kit types, Korvane.Core with the keyboard controllers, every root-context name, English
// catalogue). Tests put their fakes into registry slots and, through _context, root-context names;
// _catalogue switches the texts to another language. A test makes its own queue of the reads after
// the first frame (FirstFrameReads of "Korvane.Testing.Startup") and writes it into _firstFrameReads.
#include "frontend/app/FirstFrameReads.h"
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/ContextWriter.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/core/translation/mytrans.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

namespace registration = korvane::frontend::app::registration;

class PaneluiQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        startup.registerTypes();
        // The home screen's preview holds the sensor library's types, as the start-up registers them.
        registration::registerSensorQmlTypes();
        registration::registerAppConstants();
        registration::registerTimerAndLanguage();
        qmlRegisterType<FirstFrameReads>("Korvane.Testing.Startup", 1, 0, "FirstFrameReads");
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        QQmlContext& context = *engine->rootContext();
        startup.publish(context);
        registration::publishTranslation(context, translation);
        setters.push_back(std::make_unique<ContextWriter>(&context));
        context.setContextProperty("_context", setters.back().get());
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        context.setContextProperty("_catalogue", catalogue.get());
    }

    void cleanupTestCase() { catalogue.reset(); }

private:
    StartupQmlEngine startup;
    mytrans translation;
    std::vector<std::unique_ptr<ContextWriter>> setters;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_panelui_qmltest, PaneluiQmlSetup)

#include "PaneluiQmlTestMain.moc"
