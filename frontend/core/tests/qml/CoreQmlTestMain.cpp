// Qt Quick Test runner of the core kit: the engine is set up as the start-up does it (the
// Korvane.Core module with the keyboard controllers in the registry, the style, the core tree).
#include "KitQmlEngine.h"

#include "frontend/core/qmlutils/QmlLogger.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

// Stands in for the product's sound player: counts the key clicks.
class KeyClickCounter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int clicks MEMBER clicks NOTIFY clicksChanged)

public:
    Q_INVOKABLE void keyPressed() {
        ++clicks;
        emit clicksChanged();
    }

signals:
    void clicksChanged();

private:
    int clicks = 0;
};

class CoreQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() { kit.registerTypes(); }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty("_qmlLog", QmlLogger::instance());
        engine->rootContext()->setContextProperty("_productSoundPlayer", &keyClicks);
        publishArtifactsDir(*engine->rootContext());
        engine->rootContext()->setContextProperty(
            "_coreComponents", QDir(QStringLiteral(":/core/components")).entryList({QStringLiteral("*.qml")}));
    }

private:
    KitQmlEngine kit;
    KeyClickCounter keyClicks;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_core_qmltest, CoreQmlSetup)

#include "CoreQmlTestMain.moc"
