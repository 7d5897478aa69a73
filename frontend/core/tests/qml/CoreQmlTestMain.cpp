// Qt Quick Test runner of the core kit: the engine is set up as the start-up does it (the
// Korvane.Core module with the keyboard controllers in the registry, the style, the core tree).
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/qmlutils/QmlLogger.h"
#include "frontend/core/registry/CoreControllerModule.h"
#include "frontend/core/themes/AppStyle.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTranslator>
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
    void applicationAvailable() {
        module.registerModule("Korvane.Core", 1, 0)->setTextEdit(&textEdit).setSelection(&selection).setKeyEmitter(&keyEmitter);
        module.initializeControllers();
        korvane::frontend::core::registerAppStyle();
        // The start-up's language flag chooses the English catalogue on a new device.
        if (english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE))) {
            QCoreApplication::installTranslator(&english);
        }
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->rootContext()->setContextProperty("_qmlLog", QmlLogger::instance());
        engine->rootContext()->setContextProperty("_productSoundPlayer", &keyClicks);
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (!artifacts.isEmpty()) {
            QDir().mkpath(artifacts);
        }
        engine->rootContext()->setContextProperty("_artifactsDir", artifacts);
        engine->rootContext()->setContextProperty(
            "_coreComponents", QDir(QStringLiteral(":/core/components")).entryList({QStringLiteral("*.qml")}));
    }

private:
    CoreControllerModule module;
    TextEditController textEdit{nullptr, TextEditController::KeyboardLayout::Qwerty};
    KeyEmitterController keyEmitter;
    SelectionController selection;
    QTranslator english;
    KeyClickCounter keyClicks;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_core_qmltest, CoreQmlSetup)

#include "CoreQmlTestMain.moc"
