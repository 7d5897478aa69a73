// Qt Quick Test runner of the service menu's views: the engine set up as the start-up does (the
// Korvane.Core module, the style, the core and main trees, the English catalogue); the tests
// write their stand-in controllers into the registry and, through "_testContext", into
// root-context names such as "_devFeatures".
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

class TestContext : public QObject {
    Q_OBJECT

public:
    explicit TestContext(QQmlEngine* engine) : engine(engine) {}

    Q_INVOKABLE void setContextObject(const QString& name, const QVariant& value) {
        engine->rootContext()->setContextProperty(name, value);
    }
    // A list model of the entries, owned by the caller's JavaScript.
    Q_INVOKABLE QObject* listModel(const QVariantList& entries, int selectedIndex) {
        auto* model = new GenericListModel(entries, selectedIndex);
        QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
        return model;
    }
    Q_INVOKABLE void appendItem(QObject* model, const QVariant& entry) {
        if (auto* list = qobject_cast<GenericListModel*>(model)) list->appendItem(entry);
    }
    Q_INVOKABLE void removeItem(QObject* model, int index) {
        if (auto* list = qobject_cast<GenericListModel*>(model)) list->removeItem(index);
    }
    Q_INVOKABLE QString log() const {
        QMutexLocker lock(&logMutex);
        return logLines.join('\n');
    }

private:
    QQmlEngine* engine;
};

class ServiceMenuQmlSetup : public QObject {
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
        engine->rootContext()->setContextProperty("_devFeatures", nullptr);
        engine->rootContext()->setContextProperty("_devFeaturesExtensionSource",
                                                  QStringLiteral("qrc:/tessaro/qml/Service/DevelopmentFeaturesExtension.qml"));
    }

private:
    KitQmlEngine kit;
    std::unique_ptr<TestContext> testContext;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_service_menu_qmltest, ServiceMenuQmlSetup)

#include "ServiceMenuQmlTestMain.moc"
