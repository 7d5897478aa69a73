// Qt Quick Test runner of the results history and the result screen: the engine set up as the
// start-up does it; the tests write their fakes into the context names through "_context",
// which also makes the type-of-data list model the controller owns; "_catalogue" shows the
// texts of another language.
#include "frontend/app/QmlRegistration.h"
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/ContextWriter.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/core/models/GenericListModel.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

namespace registration = korvane::frontend::app::registration;

class ResultsFixture : public ContextWriter {
    Q_OBJECT

public:
    explicit ResultsFixture(QQmlContext* context) : ContextWriter(context) {}

    // The two history types, measurement results selected.
    Q_INVOKABLE QObject* typeModel() {
        auto* model = new GenericListModel(QVariantList{QVariantMap{{"id", "MEASUREMENT"}, {"value", "Measurement"}},
                                                        QVariantMap{{"id", "CALIBRATION"}, {"value", "Calibration"}}},
                                           0, this);
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
        return model;
    }
};

class ResultsQmlSetup : public QObject {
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
        fixture = std::make_unique<ResultsFixture>(&context);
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
    std::unique_ptr<ResultsFixture> fixture;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_results_qmltest, ResultsQmlSetup)

#include "ResultsQmlTestMain.moc"
