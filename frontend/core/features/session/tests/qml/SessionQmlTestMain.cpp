// Qt Quick Test runner of the session views: the engine set up as the start-up does (style, kit
// and user-management types, Korvane.Core with the keyboard controllers, every root-context
// name, the English catalogue, "_catalogue" to switch to another). Tests write their stand-in
// controllers into the registry.
#include "frontend/app/QmlRegistration.h"
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/core/translation/mytrans.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

namespace registration = korvane::frontend::app::registration;

class SessionQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        startup.registerTypes();
        registration::registerSensorQmlTypes();
        registration::registerAppConstants();
        registration::registerUserManagementTypes();
        registration::registerTimerAndLanguage();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        QQmlContext& context = *engine->rootContext();
        startup.publish(context);
        registration::publishTranslation(context, translation);
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        context.setContextProperty("_catalogue", catalogue.get());
    }

    void cleanupTestCase() { catalogue.reset(); }

private:
    StartupQmlEngine startup;
    mytrans translation;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_session_qmltest, SessionQmlSetup)

#include "SessionQmlTestMain.moc"
