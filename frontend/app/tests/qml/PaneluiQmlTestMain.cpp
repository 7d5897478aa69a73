// Qt Quick Test runner of the first screen: the engine is set up as the start-up does it (style,
// kit types, Korvane.Core with the keyboard controllers, every root-context name, English
// catalogue). Tests put their fakes into registry slots and, through _context, root-context names.
#include "frontend/app/QmlRegistration.h"
#include "frontend/core/keyboard/KeyEmitterController.h"
#include "frontend/core/keyboard/SelectionController.h"
#include "frontend/core/keyboard/TextEditController.h"
#include "frontend/core/registry/CoreControllerModule.h"
#include "frontend/core/translation/mytrans.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTranslator>
#include <QtQuickTest>

namespace registration = korvane::frontend::app::registration;

// Sets root-context names for the tests.
class ContextSetter : public QObject {
    Q_OBJECT

public:
    explicit ContextSetter(QQmlContext* context) : context(context) {}
    Q_INVOKABLE void set(const QString& name, QObject* object) {
        context->setContextProperty(name, QVariant::fromValue(object));
    }

private:
    QQmlContext* context;
};

class PaneluiQmlSetup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable() {
        registration::registerStyleAndKitTypes();
        module.registerModule("Korvane.Core", 1, 0);
        module.setTextEdit(&textEdit).setSelection(&selection).setKeyEmitter(&keyEmitter);
        module.initializeControllers();
        registration::registerTimerAndLanguage();
        if (english.load(QStringLiteral(KORVANE_ENGLISH_CATALOGUE))) {
            QCoreApplication::installTranslator(&english);
        }
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        QQmlContext& context = *engine->rootContext();
        registration::publishSensorContextProperties(context);
        registration::publishRootContextProperties(context, {});
        registration::publishTranslation(context, translation);
        setters.push_back(std::make_unique<ContextSetter>(&context));
        context.setContextProperty("_context", setters.back().get());
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (!artifacts.isEmpty()) {
            QDir().mkpath(artifacts);
        }
        context.setContextProperty("_artifactsDir", artifacts);
    }

private:
    CoreControllerModule module;
    TextEditController textEdit{nullptr, TextEditController::KeyboardLayout::Qwerty};
    SelectionController selection;
    KeyEmitterController keyEmitter;
    QTranslator english;
    mytrans translation;
    std::vector<std::unique_ptr<ContextSetter>> setters;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_panelui_qmltest, PaneluiQmlSetup)

#include "PaneluiQmlTestMain.moc"
