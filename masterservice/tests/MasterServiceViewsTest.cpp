// The master service's views, offscreen, over real controllers behind the registry.
#include "controllers/DeviceResetController.h"
#include "controllers/MasterServiceController.h"
#include "controllers/MasterServiceControllerModule.h"
#include "controllers/MasterServiceControllerRegistry.h"
#include "controllers/ServiceNotificationController.h"
#include "controllers/SystemImportController.h"
#include "frontend/core/themes/AppStyle.h"
#include "settings/SystemImportRestore.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

class MasterServiceViewsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        module.registerModule("Korvane.MasterService", 1, 0)
            ->setMasterServiceController(&master)
            ->setDeviceResetController(&reset)
            ->setSystemImportController(&import)
            ->setServiceNotificationController(&notification)
            ->setWindowVisibility(QWindow::Windowed)
            ->initializeControllers();
        engine.addImportPath("qrc:/core/modules");
        korvane::frontend::core::registerAppStyle();
        connect(&engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError>& list) {
            for (const QQmlError& error : list) warnings << error.toString();
        });
        engine.load(QUrl("qrc:/core/features/master_service/qml/MasterServiceMain.qml"));
        QVERIFY(!engine.rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QVERIFY(window);
    }

    void mainViewLoadsWindowedWithoutWarnings() {
        QCOMPARE(window->visibility(), QWindow::Windowed);
        QCOMPARE(warnings, QStringList());
        QVERIFY(child("launchBusyIndicator")->property("visible").toBool());
        QVERIFY(!child("supportButton")->property("visible").toBool());
    }

    void notificationText_data() {
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("image");
        QTest::newRow("with title") << 0 << "Backend" << "Backend\nRestore failed" << "PopUp/info.svg";
        QTest::newRow("without title") << 2 << "" << "Restore failed" << "PopUp/warning.svg";
    }
    void notificationText() {
        QFETCH(int, severity);
        QFETCH(QString, title);
        emit notification.serviceStatusNotified(severity, title, "Restore failed");
        QObject* popup = child("notificationPopup");
        QTRY_VERIFY(popup->property("opened").toBool());
        QTEST(popup->property("message").toString(), "shown");
        QFETCH(QString, image);
        QVERIFY(popup->property("imageSource").toString().endsWith(image));
        QMetaObject::invokeMethod(popup, "close");
        QTRY_VERIFY(!popup->property("opened").toBool());
    }

    // The busy popup shows no OK button until the job has ended, then its result.
    void busyPopupShowsTheResultOnlyAtTheEnd() {
        QObject* busy = child("deviceResetBusy");
        emit reset.showBusyIndicator("Please wait. Device reset in progress...");
        QTRY_VERIFY(busy->property("opened").toBool());
        QCOMPARE(busy->property("hideOkButton").toBool(), false);  // OK hidden
        QCOMPARE(busy->property("hideBusyIndicator").toBool(), false);
        QCOMPARE(busy->property("message").toString(), QString("Please wait. Device reset in progress..."));
        emit reset.closeBusyIndicator();
        emit reset.resetFinished(false);
        QCOMPARE(busy->property("hideOkButton").toBool(), true);
        QCOMPARE(busy->property("message").toString(), QString("Device Reset failed."));
        QSignalSpy notified(&reset, &korvane::DeviceResetController::userNotified);
        QMetaObject::invokeMethod(busy, "okClicked");
        QCOMPARE(notified.count(), 1);
    }

    // A restore refused before anything was replaced names its reason under the failure.
    void refusedImportShowsItsReason() {
        QVERIFY(!restore->apply(nullptr, nullptr));  // nothing readable: refused
        QObject* busy = child("systemImportBusy");
        emit import.showBusyIndicator("Please wait. System Database Restore in progress...");
        QTRY_VERIFY(busy->property("opened").toBool());
        emit import.closeBusyIndicator();
        emit import.importFinished(false);
        QCOMPARE(busy->property("message").toString(),
                 QString("System Database Restore failed.\n") +
                     korvane::applicationsettings::USER_MANAGEMENT_OFF_REFUSAL_TEXT);
        savePicture("systemImportRefused");
        QSignalSpy notified(&import, &korvane::SystemImportController::userNotified);
        QMetaObject::invokeMethod(busy, "okClicked");
        QCOMPARE(notified.count(), 1);
    }

    // At a start after a restore a kill cut short, the screen says the import was not done and
    // why; the units launch once the user has read it.
    void anImportACutRestoreLeftUndoneIsTold() {
        QObject* busy = child("systemImportBusy");
        import.tellImportNotDone();
        QTRY_VERIFY(busy->property("opened").toBool());
        QCOMPARE(busy->property("message").toString(),
                 QString("System Database Restore failed.\n") + korvane::applicationsettings::RESTORE_CUT_TEXT);
        QCOMPARE(busy->property("hideOkButton").toBool(), true);  // OK shown
        QCOMPARE(busy->property("hideBusyIndicator").toBool(), true);
        QVERIFY(!master.beginExclusiveOperation());  // nothing else runs while it is told
        savePicture("systemImportNotDone");
        QSignalSpy notified(&import, &korvane::SystemImportController::userNotified);
        QMetaObject::invokeMethod(busy, "okClicked");
        QCOMPARE(notified.count(), 1);
        QVERIFY(master.beginExclusiveOperation());  // read: the operation is over
        master.endExclusiveOperation();
    }

    void registryNotifiesOnlyOnChange() {
        auto* registry = MasterServiceControllerRegistry::instance();
        QSignalSpy changed(registry, &MasterServiceControllerRegistry::masterServiceChanged);
        registry->setMasterService(&master);
        QCOMPARE(changed.count(), 0);
    }

private:
    // The window's picture below $KORVANE_TEST_ARTIFACTS where it is set; only a real window (not
    // the offscreen platform) gives one.
    void savePicture(const QString& name) {
        const QString artifacts = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (artifacts.isEmpty()) return;
        QTest::qWait(300);
        QDir().mkpath(artifacts);
        const QImage picture = window->grabWindow();
        if (!picture.isNull()) QVERIFY2(picture.save(artifacts + "/" + name + ".png"), qPrintable(artifacts));
    }
    QObject* child(const char* name) {
        QObject* found = window->findChild<QObject*>(name);
        [&] { QVERIFY2(found, name); }();
        return found;
    }

    korvane::MasterServiceController master{nullptr, {}, false};
    korvane::DeviceResetController reset{nullptr, &master, nullptr, nullptr};
    std::shared_ptr<korvane::applicationsettings::SystemImportRestore> restore =
        std::make_shared<korvane::applicationsettings::SystemImportRestore>();
    korvane::SystemImportController import{nullptr, &master, nullptr, nullptr, restore};
    korvane::ServiceNotificationController notification{nullptr};
    MasterServiceControllerModule module;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    QStringList warnings;
};

QTEST_MAIN(MasterServiceViewsTest)
#include "MasterServiceViewsTest.moc"
