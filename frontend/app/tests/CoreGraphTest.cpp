// The core graph's hand-over and release order; the enumeration modules of the sensor side.
#include "frontend/app/CoreGraph.h"
#include "frontend/app/ProductGraph.h"
#include "frontend/app/QmlRegistration.h"
#include "frontend/measurement/AppConstants.h"
#include "frontend/measurement/TessaroSessionManager.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/StorageLocationSelectorController.h"
#include "frontend/core/registry/CoreControllerRegistry.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QtTest>

// A CoreGraph built here is reached from outside, through the registry singleton or the root
// context of its engine, and release order is observed through QObject::destroyed. The tests that
// check it reset the graphs themselves, so the handlers run while the locals they write to still
// exist.
class CoreGraphTest : public QObject {
    Q_OBJECT

private slots:
    // The core graph alone fills the registry only in part: doubleConfirm and shortcuts are still
    // null after it, so code that reads those two can't rely on the core graph having been built.
    void keyboardControllersReachTheRegistry() {
        CoreGraph core(*qGuiApp, {});
        CoreControllerRegistry* registry = CoreControllerRegistry::instance();
        QVERIFY(registry->textEdit());
        QVERIFY(registry->selection());
        QVERIFY(registry->keyEmitter());
        QVERIFY(registry->systemEvent());
        QVERIFY(!registry->doubleConfirm());
        QVERIFY(!registry->shortcuts());
        // The cast brings both sides to QObject*, the one type QCOMPARE needs, so the check is for
        // the same object and not just for some object in the slot.
        QCOMPARE(registry->userManagement(), static_cast<QObject*>(&core.userManagement()));
        QCOMPARE(registry->sessionManager(), static_cast<QObject*>(&core.sessionManager()));
        QCOMPARE(registry->locationPicker(), static_cast<QObject*>(&core.locationPicker()));
        QVERIFY(registry->approveCriticalOperation());
    }

    // QML bindings read the controllers, so a view that outlived one could evaluate against a
    // destroyed object. The destroyed handler of textEdit samples two QPointers, and both must
    // already be null at that moment.
    void theEngineGoesBeforeTheFirstController() {
        auto core = std::make_unique<CoreGraph>(*qGuiApp, [] {});
        QQmlComponent component(core->engine());
        component.setData("import QtQml 2.15\nimport Korvane.Core 1.0\n"
                          "QtObject { property string layout: String(CoreControllers.textEdit) }",
                          QUrl());
        QObject* view = component.create();
        QVERIFY2(view, qPrintable(component.errorString()));
        // An object from create() has no parent and would outlive the engine. As a child of the
        // engine it is deleted with it, which the viewAlive check depends on.
        view->setParent(core->engine());
        QPointer<QQmlApplicationEngine> engine = core->engine();
        QPointer<QObject> viewAlive = view;
        // Starts false, so the test also fails if the handler never runs.
        bool engineGoneFirst = false;
        connect(CoreControllerRegistry::instance()->textEdit(), &QObject::destroyed, this,
                [&] { engineGoneFirst = engine.isNull() && viewAlive.isNull(); });
        core.reset();
        QVERIFY(engineGoneFirst);
    }

    // The product objects go in the reverse order of their creation: the method host before the
    // calibration runs it watches, those before the results and the settings they read.
    void theProductGraphGoesInReverseOrder() {
        auto core = std::make_unique<CoreGraph>(*qGuiApp, [] {});
        auto product = std::make_unique<ProductGraph>(*core);
        QStringList released;
        // This list is the expected order: an object added to the product graph belongs here at
        // its place of creation.
        const char* const creationOrder[] = {"_miscSettings", "_results", "_PHCalibrationSettingsController",
                                             "_PHCalibrationExeController", "_devFeatures", "_methodHost"};
        for (const char* name : creationOrder) {
            QObject* object = core->engine()->rootContext()->contextProperty(name).value<QObject*>();
            QVERIFY2(object, name);
            // Prepending turns the release order round: _methodHost going first and _devFeatures
            // second gives "_devFeatures, _methodHost", which is creation order again.
            connect(object, &QObject::destroyed, this, [&released, name] { released.prepend(name); });
        }
        // The product graph was built on the core graph and goes first, while the core objects
        // still exist.
        product.reset();
        core.reset();
        QStringList expected;
        for (const char* name : creationOrder) expected << name;
        QCOMPARE(released, expected);
    }

    void sensorEnumerationsReadButNeverCreated() {
        korvane::frontend::app::registration::registerSensorQmlTypes();
        korvane::frontend::app::registration::registerAppConstants();
        QQmlEngine engine;
        QQmlComponent reader(&engine);
        reader.setData("import QtQml 2.15\nimport SensorChannelType.enum 1.0\nimport SensorViewMode.enum 1.0\n"
                       "QtObject { property int channel: SensorChannelType.Wireless\n"
                       "           property int page: SensorViewMode.KHistoryPage }",
                       QUrl());
        std::unique_ptr<QObject> values(reader.create());
        QVERIFY2(values, qPrintable(reader.errorString()));
        // QML sees the plain numbers, so reordering the enumerators changes these values.
        QCOMPARE(values->property("channel").toInt(), 5);
        QCOMPARE(values->property("page").toInt(), 1);

        QQmlComponent creator(&engine);
        creator.setData("import QtQml 2.15\nimport SensorChannelType.enum 1.0\nSensorChannelType {}", QUrl());
        // For a type registered as uncreatable, create() returns null and the registered message
        // ends up in errorString().
        QVERIFY(!creator.create());
        QVERIFY2(creator.errorString().contains("SensorChannelType Enum only"), qPrintable(creator.errorString()));
    }

    // Native code reads the constants without an object, the sensor types and the redefined
    // permission names alike.
    void constantsAreStaticAccessors() {
        QCOMPARE(AppConstants::SENSOR_TYPE_LYR(), QStringLiteral("LYR_Oxygen"));
        QCOMPARE(AppConstants::SALINITY_ADJUST_MAN(), QStringLiteral("MAN"));
        QCOMPARE(AppConstants::PERMISSION_SERVICE_RESET(), QStringLiteral("Service - Reset"));
    }
};

QTEST_MAIN(CoreGraphTest)
#include "CoreGraphTest.moc"
