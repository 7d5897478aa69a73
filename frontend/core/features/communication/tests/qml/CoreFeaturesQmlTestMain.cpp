// Qt Quick Test runner of the communication and device settings views: the engine set up as the start-up does (the
// Korvane.Core module with the keyboard controllers, the style, the core tree, the English
// catalogue); the tests write their stand-in controllers into the registry and, through
// "_testContext", into root-context names. Every message the views log is kept for the tests.
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/tests/qml/KitQmlEngine.h"

#include <QMutex>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

namespace {

QMutex logMutex;
QStringList logLines;
QtMessageHandler previousHandler = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    {
        QMutexLocker lock(&logMutex);
        logLines << text;
    }
    if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

// What the tests need of the engine.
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
    Q_INVOKABLE QString log() const {
        QMutexLocker lock(&logMutex);
        return logLines.join('\n');
    }

private:
    QQmlEngine* engine;
};

class CoreFeaturesQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        previousHandler = qInstallMessageHandler(keepMessage);
        kit.registerTypes();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        publishArtifactsDir(*engine->rootContext());
        testContext = std::make_unique<TestContext>(engine);
        engine->rootContext()->setContextProperty("_testContext", testContext.get());
        engine->rootContext()->setContextProperty("_results", nullptr);
    }

private:
    KitQmlEngine kit;
    std::unique_ptr<TestContext> testContext;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_core_features_qmltest, CoreFeaturesQmlSetup)

#include "CoreFeaturesQmlTestMain.moc"
