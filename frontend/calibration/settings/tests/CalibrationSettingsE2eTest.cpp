// The calibration settings pages on the running backend: korvane-ledgerd on a test database, the
// three setting controllers as the start-up makes them, and the menu and pages of the main tree
// in a 1024 x 600 window, opened as the calibration methods list opens them. Taps go to the
// window; what they stored is read back through gRPC.
#include "BackendProcess.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/calibration/settings/CondCalibrationSettingController.h"
#include "frontend/calibration/settings/O2CalibrationSettingController.h"
#include "frontend/calibration/settings/TurbCalibrationSettingController.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using korvane::frontend::CondCalibrationSettingController;
using korvane::frontend::O2CalibrationSettingController;
using korvane::frontend::TurbCalibrationSettingController;
namespace o2cal = proto::korvane::ds::o2cal;
namespace condcal = proto::korvane::ds::condcal;
namespace turbcal = proto::korvane::ds::turbcal;
namespace registration = korvane::frontend::app::registration;

namespace {

// The window: the methods list's stack with a stand-in of the list at its bottom.
const char* const WINDOW = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import "qrc:/core/components"
import "qrc:/tessaro/qml/Calibration/CalibrationSettingsPage.js" as Page
Window {
    width: 1024
    height: 600
    visible: true
    property alias stack: stack
    SubViewStack { id: stack; anchors.fill: parent; initialItem: Item { objectName: "calibrationMethods" } }
    function openSettings(type, lyrCheckSettings) {
        return Page.open(stack, type, { "isLYRCheckSettings": lyrCheckSettings })
    }
}
)";

}  // namespace

// One fixture serves the whole run: backend, controllers and window are built once, and Qt Test
// calls the private slots in the order they are declared. A test must hand the stack back at depth
// 1, because the next one opens its page on top of the list and waits for depth 1 again. The last
// test is exempt.
class CalibrationSettingsE2eTest : public QObject {
    Q_OBJECT

private:
    // Declared before the objects that talk to it, so that member destruction, which runs in
    // reverse, ends it after them.
    std::unique_ptr<korvane::testsupport::BackendProcess> backend;
    StartupQmlEngine startup;
    // Nobody logged in: user management is off on the test database.
    std::unique_ptr<UserMangementController> user;
    std::unique_ptr<O2CalibrationSettingController> o2;
    std::unique_ptr<CondCalibrationSettingController> cond;
    std::unique_ptr<TurbCalibrationSettingController> turb;
    // Comes after the controllers it exposes to QML as raw pointers, so it also goes before them
    // in implicit destruction.
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Not owned: this is the engine's root object, and it dangles once the engine is reset.
    QQuickWindow* window = nullptr;

    QObject* stack() const { return window->property("stack").value<QObject*>(); }
    int depth() const { return stack()->property("depth").toInt(); }
    // A missing property would also read as idle, since an invalid QVariant converts to false.
    bool idle() const { return !stack()->property("busy").toBool(); }

    // Opens the settings page of the type; its sub-view once shown, else null.
    QQuickItem* open(const char* type, bool lyrCheckSettings = true) {
        QVariant page;
        // Functions written in QML take and return QVariant when called through the meta-object,
        // so the arguments and the result are wrapped even where the type is known.
        QMetaObject::invokeMethod(window, "openSettings", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, type),
                                  Q_ARG(QVariant, lyrCheckSettings));
        auto* menu = page.value<QQuickItem*>();
        if (!menu) return nullptr;
        QObject* content = menu->property("subMenuStackView").value<QObject*>();
        QQuickItem* view = nullptr;
        // The wait runs the event loop, which lets the sub-view load. The lambda stores the item
        // as it tests it, so a success leaves `view` set.
        if (!QTest::qWaitFor([&] { return (view = content->property("currentItem").value<QQuickItem*>()) != nullptr; }, 5000))
            return nullptr;
        return view;
    }

    // Searches by objectName, recursively through QObject children, and gives null when nothing
    // matches; `tap` and `choose` check for that before using the item.
    QQuickItem* child(QObject* parent, const char* name) const { return parent->findChild<QQuickItem*>(name); }

    // A failed QVERIFY returns from this helper alone. The calling test is marked failed but runs
    // on to its next statement.
    void tap(QQuickItem* item) {
        QVERIFY(item);
        // An item still sliding in a stack transition would have moved on by the time the click
        // arrives, so its position is taken after the stack has settled.
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        // The click goes to the window, so the centre is needed in scene coordinates: an item of
        // 100 x 40 placed at (200, 300) is hit at (250, 320).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Taps the selection box of a selection control, then the entry in its popup.
    void choose(QQuickItem* view, const char* control, int index) {
        QQuickItem* selection = child(view, control);
        QVERIFY(selection);
        tap(child(selection, "selectionBox"));
        QObject* popup = selection->property("selectionPopup").value<QObject*>();
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), 5000);
        QObject* list = popup->property("listView").value<QObject*>();
        QQuickItem* entry = nullptr;
        // The list gives null for a row whose delegate has not been created yet, so the lookup is
        // repeated until there is an item to tap.
        QTRY_VERIFY_WITH_TIMEOUT(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry),
                                                           Q_ARG(int, index)) && entry != nullptr,
                                 5000);
        tap(entry);
        QTRY_COMPARE_WITH_TIMEOUT(selection->property("selectedItemIndex").toInt(), index, 5000);
        QTest::qWait(400);  // the popup closes 250 ms after the choice
    }

    // Waits for depth 1 and then for the transition to end; the depth can drop while the page is
    // still sliding out, and a page opened then would overlap the animation.
    void applyAndWaitForTheList(QQuickItem* view) {
        tap(view->property("footerApplyButton").value<QQuickItem*>());
        QTRY_COMPARE_WITH_TIMEOUT(depth(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
    }

    // Saves a screenshot when the environment variable names a directory; otherwise it returns at
    // once, so ordinary runs write nothing.
    void save(const QString& name) {
        const QString dir = qEnvironmentVariable("KORVANE_TEST_ARTIFACTS");
        if (dir.isEmpty()) return;
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
        QTest::qWait(200);
        QDir().mkpath(dir);
        window->grabWindow().save(dir + "/" + name + ".png");
    }

private slots:
    void initTestCase() {
        backend = std::make_unique<korvane::testsupport::BackendProcess>(KORVANE_LEDGERD_PATH, "ui_calsettings");
        QVERIFY2(backend->start(), backend->output().c_str());
        const std::string target = backend->target();
        // Takes what follows the last colon, so "localhost:50123" gives "50123". The setting
        // controllers get the address through their arguments just inside the audit client, so the
        // variable is set before they are built.
        qputenv("KORVANE_LEDGERD_GRPC_PORT", QByteArray::fromStdString(target.substr(target.rfind(':') + 1)));

        startup.registerTypes();
        registration::registerSensorQmlTypes();
        user = std::make_unique<UserMangementController>(nullptr, nullptr, nullptr, nullptr);
        auto audit = std::make_shared<AuditTrailManagementServiceClient>(target);
        o2 = std::make_unique<O2CalibrationSettingController>(nullptr, user.get(), audit);
        cond = std::make_unique<CondCalibrationSettingController>(nullptr, user.get(), audit);
        turb = std::make_unique<TurbCalibrationSettingController>(nullptr, user.get(), audit);
        QVERIFY2(!turb->hasError(), qPrintable(turb->errorMessage()));

        engine = std::make_unique<QQmlApplicationEngine>();
        QQmlContext& context = *engine->rootContext();
        startup.publish(context);
        // QML looks these names up as strings at run time, so the compiler won't notice a spelling
        // that differs from the pages. They are set before the window is loaded so that its
        // bindings find them.
        context.setContextProperty("_O2CalibrationSesttingController", o2.get());
        context.setContextProperty("_CondCalibrationSesttingController", cond.get());
        context.setContextProperty("_TurbCalibrationSettingController", turb.get());
        engine->loadData(WINDOW);
        // A QML error doesn't throw; it shows as an empty list of root objects.
        QVERIFY(!engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Users go before what they use: the engine before the controllers its pages refer to, the
    // controllers before the user object they hold by raw pointer, the backend last.
    void cleanupTestCase() {
        engine.reset();
        turb.reset();
        cond.reset();
        o2.reset();
        user.reset();
        backend.reset();
        qunsetenv("KORVANE_LEDGERD_GRPC_PORT");
    }

    void turbidityTwoPointsStoredAsANewVersionAndShownAgain() {
        TurbCalibrationServiceClient client(backend->target());
        turbcal::TurbCalibrationSettingResponse before;
        QVERIFY(client.GetTurbCalibrationSetting(&before));
        QVERIFY(before.status().successfull());

        QQuickItem* view = open("Turbidity");
        QVERIFY(view);
        choose(view, "turbCalibrationType", 0);
        applyAndWaitForTheList(view);

        turbcal::TurbCalibrationSettingResponse after;
        QVERIFY(client.GetTurbCalibrationSetting(&after));
        QCOMPARE(after.turbcalibrationsetting().calibtype(), std::string("TWO_POINT"));
        // The type alone could have been TWO_POINT beforehand; a different version uuid shows that
        // Apply really wrote.
        QVERIFY(after.turbcalibrationsetting().header().itemversionuuid() !=
                before.turbcalibrationsetting().header().itemversionuuid());

        view = open("Turbidity");
        QVERIFY(view);
        QQuickItem* type = child(view, "turbCalibrationType");
        QTRY_COMPARE_WITH_TIMEOUT(type->property("selectionBoxText").toString(), QString("2-point calibration"), 5000);
        save("e2e-turbidity-two-points");
        // Cancel brings the stack back to the list without a second write.
        tap(view->property("footerCancelButton").value<QQuickItem*>());
        QTRY_COMPARE_WITH_TIMEOUT(depth(), 1, 10000);
    }

    void conductivityManualStoredWithCompensationOff() {
        QQuickItem* view = open("Cond");
        QVERIFY(view);
        choose(view, "condCalibrationType", 1);
        QVERIFY(!child(view, "condStandard")->isVisible());
        applyAndWaitForTheList(view);

        CondCalibrationServiceClient client(backend->target());
        condcal::CondCalibrationSettingResponse stored;
        QVERIFY(client.GetCondCalibrationSetting(&stored));
        // The stored message is checked first, then the controller's own value, so a disagreement
        // between the two shows.
        QCOMPARE(stored.condcalibrationsetting().calibtype(), condcal::COND_CALIB_MANUAL);
        QCOMPARE(stored.condcalibrationsetting().calibtempcomp(), condcal::COND_CALIB_TEMP_COMP_OFF);
        QCOMPARE(cond->calibrationType(), CondCalibrationSettingController::COND_CALIB_MANUAL);
    }

    // A change made behind the screen shows at the next opening; DO Sat is then stored.
    void oxygenChangedBehindTheScreenThenDoSat() {
        korvane::clients::O2CalibrationServiceClient client(backend->target());
        o2cal::O2CalibrationSettingResponse current;
        QVERIFY(client.GetO2CalibrationSetting(&current));
        // Starts from a copy of the stored setting, so the update changes two fields and carries
        // the rest along unchanged.
        o2cal::O2CalibrationSetting adjusted = current.o2calibrationsetting();
        adjusted.set_calibprocedure(o2cal::O2CALIB_PROCEDURE_ADJUST);
        adjusted.set_referencevalue(12.5);
        proto::korvane::ds::common::CreateUpateResponse written;
        QVERIFY(client.UpdateO2CalibrationSetting(adjusted, &written));
        // The call's result and the status in the reply are separate answers, and both have to be
        // good.
        QVERIFY2(written.status().successfull(), written.status().error().text().c_str());

        QQuickItem* view = open("LYR_Oxygen");
        QVERIFY(view);
        QQuickItem* procedure = child(view, "o2ProcedureSelection");
        QTRY_COMPARE_WITH_TIMEOUT(procedure->property("selectedItemIndex").toInt(), 1, 5000);
        // The field shows three decimals, so the 12.5 written above reads "12.500".
        QCOMPARE(child(view, "o2ReferenceValue")->property("contentText").toString(), QString("12.500"));
        save("e2e-oxygen-adjust-from-behind");
        choose(view, "o2ProcedureSelection", 0);
        applyAndWaitForTheList(view);

        o2cal::O2CalibrationSettingResponse stored;
        QVERIFY(client.GetO2CalibrationSetting(&stored));
        QCOMPARE(stored.o2calibrationsetting().calibprocedure(), o2cal::O2CALIB_PROCEDURE_DOSAT);
        QCOMPARE(o2->procedure(), O2CalibrationSettingController::O2_CALIB_PROCEDURE_DO_SAT);
    }

    // With korvane-ledgerd gone, Apply opens the error popup and the page stays. Last: it ends the backend.
    void zzApplyWithTheBackendStopped() {
        QQuickItem* view = open("Turbidity");
        QVERIFY(view);
        // Stopped after the page has opened, so the failure falls on the update and not on loading
        // the page.
        backend->stop();
        tap(view->property("footerApplyButton").value<QQuickItem*>());
        QObject* popup = view->property("errorPopup").value<QObject*>();
        QTRY_VERIFY_WITH_TIMEOUT(popup->property("opened").toBool(), 15000);
        QCOMPARE(popup->property("message").toString(), QString("Error while updating Turbidity calibration settings."));
        // Depth 2 is the list plus the settings page: the failed update did not close it.
        QCOMPARE(depth(), 2);
        QVERIFY(turb->hasError());
        save("e2e-turbidity-backend-stopped");
    }
};

QTEST_MAIN(CalibrationSettingsE2eTest)
#include "CalibrationSettingsE2eTest.moc"
