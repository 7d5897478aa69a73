// Qt Quick Test runner of the pH buffer, buffer-set and setting pages: the engine set up as the
// start-up does, with a real pH setting controller in "_PHCalibrationSettingsController" over an
// in-memory pH calibration service on loopback, reached by the tests through "_phBackend";
// "_catalogue" shows the texts of another language.
#include "../../FakePhSettingService.h"
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/ContextWriter.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/calibration/settings/BuffersetImportExport.h"
#include "frontend/calibration/settings/PhCalibrationSettingController.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <QtQuickTest>

#include <memory>

namespace registration = korvane::frontend::app::registration;
using korvane::frontend::PhCalibrationSettingController;

// The service's buffers and sets, the controller over it, and what the pages sent.
class PhPagesBackend : public QObject {
    Q_OBJECT

public:
    // Nothing exists until a test calls reset(): service is null before that, so the counting,
    // refusing and last-sent methods below may only be called after it. publishMethods() alone
    // works without it.
    explicit PhPagesBackend(QQmlContext* context) : context(context) {}

    // Fresh data and a fresh controller that has read them; "_context" writers come after. The
    // buffer "own9" is stored under nineName and the set "aown" under setName when given.
    Q_INVOKABLE QObject* reset(const QString& nineName = QString(), const QString& setName = QString()) {
        // Both names go to null before their objects are destroyed, so no binding on a page is
        // left reading a dead controller.
        context->setContextProperty("_PHCalibrationSettingsController", QVariant::fromValue<QObject*>(nullptr));
        context->setContextProperty("_bufferImportExport", QVariant::fromValue<QObject*>(nullptr));
        // The transfer handler and the controller were built on the old service's target, so they
        // go before that service is replaced.
        transfer.reset();
        controller.reset();
        service = std::make_unique<fixtures::FakePhSettingService>();
        auto& s = *service;
        s.addBuffer("sys4", "pH 4.01", {{4.01, 25}, {4.0, 20}, {4.05, 30}}, true, true);
        s.addBuffer("sys7", "pH 7.00", {{7.0, 25}}, true, true);
        s.addBuffer("sys10", "pH 10.01", {{10.01, 25}}, true, true);
        s.addBuffer("own5", "Own 5", {{5.0, 25}, {5.02, 20}, {4.98, 30}});
        s.addBuffer("own2", "own 2", {{2.0, 25}});
        s.addBuffer("own12", "Zeta 12", {{12.0, 25}});
        // An omitted or empty name gives "Nine". The uuid stays "own9" whatever the name, so the
        // sets below still find the buffer.
        s.addBuffer("own9", nineName.isEmpty() ? "Nine" : nineName.toStdString(), {{9.0, 25}});
        // In none of the sets below, whereas "own5" and "own9" are in both "bown" and "aown".
        s.addBuffer("spare", "Spare 8", {{8.0, 25}});
        s.addSet("tec", "TEC", {"sys4", "sys7", "sys10"}, true, true);
        s.addSet("din", "DIN", {"sys4", "sys7"}, true, true);
        s.addSet("bown", "b-own", {"own5", "own9"});
        // The members are out of pH order: 7, 2, 12, 4.01, 5 and 9.
        s.addSet("aown", setName.isEmpty() ? "A-own" : setName.toStdString(), {"sys7", "own2", "own12", "sys4", "own5", "own9"});
        // The two settings point at different sets, "bown" for pH and "tec" for HMK, so a page
        // that mixes them up shows the wrong buffers.
        s.setSetting(PhCalibrationSettingController::PH_SETTING_UUID, "bown", false, "2");
        s.setSetting(PhCalibrationSettingController::HMK_SETTING_UUID, "tec", true, "2");
        controller = std::make_unique<PhCalibrationSettingController>(nullptr, nullptr, nullptr, s.target());
        // An invokable that returns a parentless QObject would otherwise hand it to the JavaScript
        // engine, whose garbage collector could delete what the unique_ptr also deletes.
        QQmlEngine::setObjectOwnership(controller.get(), QQmlEngine::CppOwnership);
        controller->fetchBackendData();
        // Drops the calls the first fetch made, so that calls() counts from here. It comes before
        // the controller is published, so whatever the pages request on seeing it is counted.
        service->clearCalls();
        context->setContextProperty("_PHCalibrationSettingsController", QVariant::fromValue<QObject*>(controller.get()));
        transfer = std::make_unique<BuffersetImportExport>(nullptr, s.target());
        QQmlEngine::setObjectOwnership(transfer.get(), QQmlEngine::CppOwnership);
        transfer->onLanguageChanged();
        context->setContextProperty("_bufferImportExport", QVariant::fromValue<QObject*>(transfer.get()));
        return controller.get();
    }
    // A method handler with three methods, two of one name, in "_methodImportExport".
    Q_INVOKABLE QObject* publishMethods() {
        // "m1" and "m2" share the name "Sludge OUR", so only the id tells them apart.
        methods = std::make_unique<MethodImportExport>(nullptr, [] {
            return std::vector<MethodExportEntry>{{"m1", "Sludge OUR"}, {"m2", "Sludge OUR"}, {"m3", "Inflow"}};
        }, [] {});
        QQmlEngine::setObjectOwnership(methods.get(), QQmlEngine::CppOwnership);
        methods->onLanguageChanged();
        context->setContextProperty("_methodImportExport", QVariant::fromValue<QObject*>(methods.get()));
        return methods.get();
    }
    // Lasts until the next reset(), which replaces the service together with its refusals.
    Q_INVOKABLE void refuse(const QString& rpc) { service->refused.insert(rpc.toStdString()); }
    Q_INVOKABLE int calls(const QString& rpc) const { return service->count(rpc.toStdString()); }
    Q_INVOKABLE QString lastDeleted() const { return QString::fromStdString(service->lastDelete.uuid()); }
    // "points" is the calibration type as text, and "version" is the version uuid of the buffer
    // set.
    Q_INVOKABLE QVariantMap lastSettingUpdate() const {
        const auto& sent = service->lastSettingUpdate;
        return {{"autoCal", sent.autocal()},
                {"points", QString::fromStdString(sent.calibrationtype())},
                {"version", QString::fromStdString(sent.buffersetuuid().versionuuid())}};
    }
    Q_INVOKABLE QVariantMap lastBuffer() const {
        const auto& sent = service->lastBuffer;
        QVariantList points;
        // Temperature comes before pH, the reverse of the addBuffer() calls above: the point
        // {4.01, 25} reads as 25 and then 4.01.
        for (const auto& point : sent.bufferpoints()) points.append(QVariantList{point.tempincelsius(), point.phvalue()});
        return {{"name", QString::fromStdString(sent.header().name())},
                {"uuid", QString::fromStdString(sent.header().itemuuid())},
                {"reference", static_cast<int>(sent.refrencebufferpointindex())},
                {"points", points}};
    }
    Q_INVOKABLE QVariantMap lastBufferset() const {
        const auto& sent = service->lastBufferset;
        QStringList members;
        // Members are given by version uuid, in the order they were sent, so a test can check the
        // order as well as the content.
        for (const auto& pair : sent.bufferuuids()) members << QString::fromStdString(pair.versionuuid());
        return {{"name", QString::fromStdString(sent.header().name())},
                {"uuid", QString::fromStdString(sent.header().itemuuid())},
                {"members", members}};
    }

private:
    // Borrowed from the engine, never deleted here.
    QQmlContext* context;
    // Declared before the controller and the transfer handler, so it is destroyed after them, as
    // members go in reverse order.
    std::unique_ptr<fixtures::FakePhSettingService> service;
    std::unique_ptr<PhCalibrationSettingController> controller;
    std::unique_ptr<BuffersetImportExport> transfer;
    // Untouched by reset(), so a published method handler stays until publishMethods() is called
    // again or the backend goes.
    std::unique_ptr<MethodImportExport> methods;
};

class PhBufferQmlSetup : public QObject {
    Q_OBJECT

public slots:
    // Quick Test calls this before there is an engine, so the types are known by the time a page
    // imports them.
    void applicationAvailable() {
        startup.registerTypes();
        registration::registerSensorQmlTypes();
        registration::registerAppConstants();
        registration::registerDataTransferTypes();
    }

    void qmlEngineAvailable(QQmlEngine* engine) {
        QQmlContext& context = *engine->rootContext();
        // The start-up names come first; reset() later puts its own objects over the pH setting
        // and buffer import names.
        startup.publish(context);
        writer = std::make_unique<ContextWriter>(&context);
        backend = std::make_unique<PhPagesBackend>(&context);
        context.setContextProperty("_context", writer.get());
        context.setContextProperty("_phBackend", backend.get());
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        context.setContextProperty("_catalogue", catalogue.get());
    }
    // Runs after the last test while the engine is still there. The backend holds the engine's
    // root context and the catalogue was built on the engine, so neither should wait for this
    // object's destructor.
    void cleanupTestCase() {
        backend.reset();
        catalogue.reset();
    }

private:
    StartupQmlEngine startup;
    std::unique_ptr<ContextWriter> writer;
    std::unique_ptr<PhPagesBackend> backend;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

// Defines main(), which looks up the setup's slots by name through the meta-object: a renamed slot
// would simply not be called.
QUICK_TEST_MAIN_WITH_SETUP(korvane_ph_buffer_qmltest, PhBufferQmlSetup)

#include "PhBufferQmlTestMain.moc"
