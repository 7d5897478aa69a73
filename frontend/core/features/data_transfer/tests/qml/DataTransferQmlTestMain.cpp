// Qt Quick Test runner of the data-transfer views: the engine set up as the start-up does (the
// Korvane.Core module, the style, the core tree, the transfer result codes, the English
// catalogue); the tests write their stand-in controllers into the registry and, through
// "_testContext", into root-context names.
#include "frontend/app/QmlRegistration.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/tests/qml/KitQmlEngine.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

class TestContext : public QObject {
    Q_OBJECT

public:
    explicit TestContext(QQmlEngine* engine) : engine(engine) {}

    Q_INVOKABLE void setContextObject(const QString& name, QObject* object) {
        engine->rootContext()->setContextProperty(name, object);
    }
    // A choice list of {"id", "value"} entries, owned by the caller's JavaScript.
    Q_INVOKABLE QObject* listModel(const QVariantList& entries, int selectedIndex) {
        auto* model = new GenericListModel(entries, selectedIndex);
        QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
        return model;
    }

private:
    QQmlEngine* engine;
};

class DataTransferQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        kit.registerTypes();
        korvane::frontend::app::registration::registerDataTransferTypes();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        publishArtifactsDir(*engine->rootContext());
        testContext = std::make_unique<TestContext>(engine);
        engine->rootContext()->setContextProperty("_testContext", testContext.get());
    }

private:
    KitQmlEngine kit;
    std::unique_ptr<TestContext> testContext;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_data_transfer_qmltest, DataTransferQmlSetup)

#include "DataTransferQmlTestMain.moc"
