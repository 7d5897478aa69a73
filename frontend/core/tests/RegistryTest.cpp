/*
 * Exercises the module and the registry it fills: creating default clients, copying controllers
 * into registry slots, the validation report, and QML registration. The registry is reached
 * through instance(), so its slots outlive a single test; cleanup() empties them, and tests that
 * expect null slots depend on that. Log output is checked by capturing standard error, cutting the
 * logger's prefix and comparing the remaining text. RecordingModule replaces the module's hooks to
 * show what the registry holds at the moment a hook runs.
 */
#include "frontend/core/registry/CoreControllerModule.h"
#include "frontend/core/registry/CoreControllerRegistry.h"
#include "frontend/core/tests/StderrCapture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml>
#include <QtTest>

#include <algorithm>

namespace {

// Order matters: the validation tests compare report lines with this list position by position, so
// a name moved here without the same move in the report makes them fail.
const QStringList REPORTED = {"userManagement", "systemEvent", "auditTrail", "language", "dateTime",
                              "service", "deviceReset", "keyboard", "displaySettings", "sessionManager",
                              "networkAdapter", "dataTransfer", "usbDrive", "storagePath"};

// The text after the logger's time stamp and prefix.
QStringList messages(const QStringList& lines) {
    QStringList texts;
    for (const QString& line : lines) {
        // The marker is 14 characters long, hence the offset. If it is found at index 20, the text
        // starts at 34; a line without the marker is kept whole.
        const int at = line.indexOf(QStringLiteral("initialized): "));
        texts.append(at < 0 ? line : line.mid(at + 14));
    }
    return texts;
}

// The module's own lines: the paths it asks for name themselves (at debug level once the logger runs).
QStringList withoutPathLines(QStringList lines) {
    // remove_if keeps the order of the remaining lines, so callers can still index them by
    // position.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString& line) {
                                   // messages() returns one text per line given, so a one-element
                                   // list makes constFirst() valid here.
                                   return messages({line}).constFirst().startsWith(QStringLiteral("AppPaths::"));
                               }),
                lines.end());
    return lines;
}

// Records the order in which initializeControllers runs its steps.
class RecordingModule : public CoreControllerModule {
public:
    QStringList steps;
    // Replaces the base step, so these tests record the call without building any gRPC client.
    void createDefaultClients() override { steps << "clients"; }
    void onBeforeInitialize() override {
        // Reads the registry while the hook runs, which is what tells "not yet filled" from
        // "filled" in the recorded step.
        steps << QString("before:%1").arg(CoreControllerRegistry::instance()->userManagement() ? "set" : "null");
    }
    void onAfterInitialize() override {
        steps << QString("after:%1").arg(CoreControllerRegistry::instance()->userManagement() ? "set" : "null");
    }
};

}  // namespace

class RegistryTest : public QObject {
    Q_OBJECT

private slots:
    void defaultClientsAreCreatedOnce() {
        CoreControllerModule module;
        StderrCapture first;
        module.createDefaultClients();
        // lines() also ends the first capture and restores standard error, so the second capture
        // below starts from the real stream and sees only the second call.
        const QStringList created = withoutPathLines(first.lines());
        QCOMPARE(created.size(), 2);
        QVERIFY(created[0].endsWith("Creating default gRPC client instances..."));
        QVERIFY(created[1].endsWith("gRPC clients created successfully"));
        const auto audit = module.auditTrail();
        const auto master = module.masterService();
        QVERIFY(audit && master && module.applicationSettings() && module.dateTime() && module.network() &&
                module.userManagement() && module.systemService() && module.systemNotification() &&
                module.dataTransfer() && module.deviceReset());
        StderrCapture second;
        module.createDefaultClients();
        const QStringList skipped = withoutPathLines(second.lines());
        QCOMPARE(skipped.size(), 1);
        QVERIFY(skipped[0].endsWith("gRPC clients already created, skipping re-creation"));
        // Equal pointers show that the second call kept the existing clients rather than replacing
        // them with new ones.
        QCOMPARE(module.auditTrail(), audit);
        QCOMPARE(module.masterService(), master);
    }
    // Qt Test runs this slot after every test function, also after a failed one, so the next test
    // does not find controllers that lived on an earlier test's stack.
    void cleanup() {
        auto* registry = CoreControllerRegistry::instance();
        // propertyOffset() skips what is inherited from QObject, such as objectName. Going through
        // the meta-object means that a newly declared property is cleared without a change here.
        for (int i = registry->metaObject()->propertyOffset(); i < registry->metaObject()->propertyCount(); ++i) {
            registry->metaObject()->property(i).write(registry, QVariant::fromValue<QObject*>(nullptr));
        }
    }

    void writeEmitsOnlyOnChange() {
        auto* registry = CoreControllerRegistry::instance();
        QObject controller;
        QSignalSpy spy(registry, &CoreControllerRegistry::textEditChanged);
        registry->setTextEdit(&controller);
        registry->setTextEdit(&controller);
        // Two writes of the same pointer give one signal; the later write of nullptr is a real
        // change and brings the count to 2.
        QCOMPARE(spy.count(), 1);
        registry->setTextEdit(nullptr);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(registry->textEdit(), nullptr);
    }

    void emptyRegistryReportsFourteenMissing() {
        StderrCapture capture;
        CoreControllerRegistry::instance()->validateControllers();
        QStringList expected{"=== Core Controller Registry Validation ==="};
        for (const QString& name : REPORTED) {
            expected << "  [MISSING] " + name;
        }
        // The closing rule is exactly 42 characters, and comparing whole lists also fails on an
        // extra or missing line.
        expected << QString(42, '=');
        QCOMPARE(messages(capture.lines()), expected);
    }

    void filledRegistryReportsOkForFirstFourteenOnly() {
        auto* registry = CoreControllerRegistry::instance();
        QObject controller;
        for (int i = registry->metaObject()->propertyOffset(); i < registry->metaObject()->propertyCount(); ++i) {
            // One object goes into every slot, including those that REPORTED does not name, such
            // as shortcuts and textEdit.
            registry->metaObject()->property(i).write(registry, QVariant::fromValue<QObject*>(&controller));
        }
        StderrCapture capture;
        registry->validateControllers();
        const QStringList lines = messages(capture.lines());
        // One heading, 14 controller lines and one closing rule make 16, so the filled slots
        // outside REPORTED add no line.
        QCOMPARE(lines.size(), 16);
        const QString address = QString::asprintf("%p", static_cast<void*>(&controller));
        for (int i = 0; i < REPORTED.size(); ++i) {
            QCOMPARE(lines.at(i + 1), "  [OK] " + REPORTED.at(i) + ":" + address);
        }
    }

    void initializeControllersRunsItsStepsInOrder() {
        RecordingModule module;
        QObject userManagement;
        QObject shortcuts;
        module.setUserManagement(&userManagement).setShortcuts(&shortcuts);
        StderrCapture capture;
        module.initializeControllers();
        const QStringList lines = messages(capture.lines());
        // The registry is still empty in the before hook and filled in the after hook.
        // "before:null" also needs the slot to have been cleared after earlier tests.
        QCOMPARE(module.steps, (QStringList{"clients", "before:null", "after:set"}));
        QCOMPARE(lines.first(), QString("Initializing core controllers in registry..."));
        QCOMPARE(lines.at(1), QString("=== Core Controller Registry Validation ==="));
        QCOMPARE(lines.last(), QString("Core controllers initialized successfully"));
        auto* registry = CoreControllerRegistry::instance();
        QCOMPARE(registry->userManagement(), &userManagement);
        QCOMPARE(registry->shortcuts(), &shortcuts);
        // A controller that was not given to the module leaves its slot null instead of failing
        // the initialization.
        QCOMPARE(registry->doubleConfirm(), nullptr);
    }

    void secondInitializeEmitsNothing() {
        CoreControllerModule module;
        QObject controller;
        module.setKeyEmitter(&controller);
        module.initializeControllers();
        // The spy is attached after the first run, so that run's change is not counted; the second
        // run writes the pointer already stored.
        QSignalSpy spy(CoreControllerRegistry::instance(), &CoreControllerRegistry::keyEmitterChanged);
        module.initializeControllers();
        QCOMPARE(spy.count(), 0);
    }

    void secondRegisterModuleRegistersNoType() {
        CoreControllerModule first;
        StderrCapture capture;
        QCOMPARE(first.registerModule("Korvane.Core", 1, 0), &first);
        // qmlTypeId gives a negative value for an unknown type, so a non-negative id proves the
        // registration took place.
        const int timerType = qmlTypeId("QtCustom", 1, 0, "QmlTimer");
        const int keyType = qmlTypeId("VKeyBoardKeyEnumClass", 1, 0, "KeyEnums");
        QVERIFY(timerType >= 0 && keyType >= 0);
        CoreControllerModule second;
        second.registerModule("Korvane.Core", 1, 0);
        // Unchanged ids show that a second module object did not register these types again,
        // though both calls still log their two messages.
        QCOMPARE(qmlTypeId("QtCustom", 1, 0, "QmlTimer"), timerType);
        QCOMPARE(qmlTypeId("VKeyBoardKeyEnumClass", 1, 0, "KeyEnums"), keyType);
        const QStringList lines = messages(capture.lines());
        QCOMPARE(lines.count("Registering Korvane.Core QML module version 1.0"), 2);
        QCOMPARE(lines.count("Korvane.Core module registered successfully"), 2);
    }

    void qmlSeesTheRegistryWithNullSlots() {
        CoreControllerModule module;
        module.registerModule("Korvane.Core", 1, 0);
        QObject controller;
        CoreControllerRegistry::instance()->setSelection(&controller);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The strict comparison with null matters: an undefined property would fail ===, so this
        // also proves that the names exist on CoreControllers.
        component.setData("import QtQuick 2.15\nimport Korvane.Core 1.0\n"
                          "QtObject { property bool nulls: CoreControllers.doubleConfirm === null"
                          " && CoreControllers.shortcuts === null\n"
                          " property var selection: CoreControllers.selection }",
                          QUrl());
        // create() hands ownership to the caller. Declared after the engine and the component, the
        // object is destroyed before them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(object->property("nulls").toBool());
        QCOMPARE(object->property("selection").value<QObject*>(), &controller);
    }
};

QTEST_MAIN(RegistryTest)
#include "RegistryTest.moc"
