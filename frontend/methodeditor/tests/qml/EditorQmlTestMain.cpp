// Qt Quick Test runner of the method editor's views over the real editor controller, its
// modules and an in-memory generic-method service, set up as the start-up does it.
#include "frontend/app/tests/qml/CatalogueSwitch.h"
#include "frontend/app/tests/qml/StartupQmlEngine.h"
#include "frontend/constants/ItemDefaults.h"
#include "frontend/methodeditor/ITessaroGenericMethodServiceClient.h"
#include "frontend/methodeditor/MethodEditorController.h"
#include "frontend/methodeditor/MethodModuleRegistry.h"
#include "frontend/results/TessaroControllerModule.h"
#include "frontend/results/TessaroControllerRegistry.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml>
#include <QtQuickTest>

#include <map>
#include <memory>

namespace me = korvane::tessaro::frontend::methodeditor;
namespace gm = proto::korvane::ds::tessaro::methodsetting;

// Generic methods kept in memory; "fail" makes the next create refuse with its text.
class MemoryMethods : public me::ITessaroGenericMethodServiceClient {
public:
    // The return value stands for the call itself, which fails just when there is nowhere to write
    // the answer. A refusal is a completed call with the error text in its status, and it lasts
    // for later creates too, until the text is emptied.
    bool CreateGenericMethod(const gm::CreateGenericMethodRequest& r, gm::CreateGenericMethodResponse* out) override {
        if (!out) return false;
        if (!refusal.empty()) {
            out->mutable_createresponse()->mutable_status()->mutable_error()->set_text(refusal);
            return true;
        }
        // Ids count up as m-1, m-2 and so on. The uuid and version "1" overwrite whatever the
        // request's header held, as the store assigns them.
        const std::string id = "m-" + std::to_string(++next);
        methods[id] = r.methodsetting();
        methods[id].mutable_header()->set_itemuuid(id);
        methods[id].mutable_header()->set_version("1");
        out->mutable_createresponse()->mutable_itemversionuuidpair()->set_itemuuid(id);
        out->mutable_createresponse()->mutable_status()->set_successfull(true);
        return true;
    }
    bool UpdateGenericMethod(const gm::UpdateGenericMethodRequest& r, gm::UpdateGenericMethodResponse* out) override {
        if (!out) return false;
        const std::string id = r.methodsetting().header().itemuuid();
        // The old version must be read before the entry is overwritten. Version "1" becomes "2";
        // an unknown id gets an empty entry through operator[], counts from 0 and is stored as
        // "1". Versions have to start with a number, as std::stoi throws otherwise.
        const int version = std::stoi(methods[id].header().version().empty() ? "0" : methods[id].header().version());
        methods[id] = r.methodsetting();
        methods[id].mutable_header()->set_version(std::to_string(version + 1));
        out->mutable_updateresponse()->mutable_status()->set_successfull(true);
        return true;
    }
    bool GetGenericMethod(const gm::GetGenericMethodRequest& r, gm::GetGenericMethodResponse* out) override {
        if (!out) return false;
        const auto found = methods.find(r.uniqueid().uuid());
        // An unknown uuid is reported in the status of a call that succeeded, so the editor meets
        // the error path and not a lost connection.
        if (found == methods.end()) {
            out->mutable_status()->mutable_error()->set_text("Method not found: " + r.uniqueid().uuid());
            return true;
        }
        *out->mutable_methodsetting() = found->second;
        out->mutable_status()->set_successfull(true);
        return true;
    }
    bool DeleteGenericMethod(const gm::DeleteGenericMethodRequest&, gm::DeleteGenericMethodResponse* out) override {
        return out != nullptr;
    }
    bool GetAllGenericMethods(gm::GetAllGenericMethodsResponse* out) override {
        if (!out) return false;
        // The map is ordered by id as text, so "m-10" is listed before "m-2". Items carry id and
        // name, not the modules.
        for (const auto& [id, method] : methods) {
            auto* item = out->add_methods();
            item->set_itemuuid(id);
            item->set_name(method.header().name());
        }
        out->mutable_status()->set_successfull(true);
        return true;
    }
    bool GetMethodApprovalData(const gm::GetMethodApprovalDataRequest&, gm::GetMethodApprovalDataResponse* out) override {
        return out != nullptr;
    }

    std::map<std::string, gm::GenericMethod> methods;
    std::string refusal;
    // Shared by CreateGenericMethod() and the fixture's storeMethod(), and raised before use.
    int next = 0;
};

// What the tests reach through "_editorFixture".
class EditorFixture : public QObject {
    Q_OBJECT

public:
    // The pointer is borrowed: EditorQmlSetup holds the store and must outlive the fixture.
    explicit EditorFixture(MemoryMethods* methods) : methods(methods) {}
    // Empties the store and ends a refusal. The id counter runs on, so an id from an earlier test
    // is not given out again.
    Q_INVOKABLE void reset() {
        methods->methods.clear();
        methods->refusal.clear();
    }
    Q_INVOKABLE void refuseWith(const QString& text) { methods->refusal = text.toStdString(); }
    Q_INVOKABLE int storedCount() const { return static_cast<int>(methods->methods.size()); }
    // Writes past the service interface, so a refusal does not block it and the version is kept as
    // passed. The "s-" prefix keeps these ids apart from the created "m-" ones.
    Q_INVOKABLE QString storeMethod(const QString& name, const QStringList& types, const QString& version) {
        return store("s-" + std::to_string(++methods->next), name, types, version);
    }
    // The predefined data logger as the backend keeps it.
    Q_INVOKABLE QString storeDataLogger() {
        // The uuid is fixed, so a second call replaces the entry and does not add another.
        return store(korvane::frontend::constants::DATA_LOGGER_METHOD_UUID,
                     QString::fromStdString(korvane::frontend::constants::PREDEFINED_METHOD_NAME),
                     {"general-settings", "measurement"}, "1");
    }

private:
    QString store(const std::string& id, const QString& name, const QStringList& types, const QString& version) {
        gm::GenericMethod method;
        method.mutable_header()->set_name(name.toStdString());
        method.mutable_header()->set_version(version.toStdString());
        // Modules are stored with their type alone, so the editor has to load them without any
        // settings.
        for (const QString& type : types) method.add_methodmodules()->set_methodmoduletype(type.toStdString());
        method.mutable_header()->set_itemuuid(id);
        methods->methods[id] = method;
        return QString::fromStdString(id);
    }

    MemoryMethods* methods;
};

// Qt Quick Test calls these slots by name: first for the application, then for the engine, and
// last after the tests.
class EditorQmlSetup : public QObject {
    Q_OBJECT

public slots:
    // Types and module kinds have to be registered before QML is loaded that uses them, and the
    // editor has to exist before the two holders below are given it.
    void applicationAvailable() {
        startup.registerTypes();
        me::registerMethodModules(nullptr);
        editor = std::make_unique<me::MethodEditorController>(methods, nullptr, nullptr);
        // QML can use the type's name but cannot create an instance; it gets the one editor
        // through the controllers object.
        qmlRegisterUncreatableType<me::MethodEditorController>(
            "Korvane.Tessaro", 1, 0, "MethodEditorController",
            QStringLiteral("MethodEditorController cannot be created in QML - use TessaroControllers.methodEditor"));
        tessaro.registerModule("Korvane.Tessaro", 1, 0);
        tessaro.setMethodEditor(editor.get());
        TessaroControllerRegistry::instance()->setMethodEditor(editor.get());
    }

    // Context properties are plain pointers and the engine does not take ownership, so fixture and
    // catalogue are kept in members for as long as QML may reach them.
    void qmlEngineAvailable(QQmlEngine* engine) {
        QQmlContext& context = *engine->rootContext();
        startup.publish(context);
        fixture = std::make_unique<EditorFixture>(methods.get());
        context.setContextProperty("_editorFixture", fixture.get());
        catalogue = std::make_unique<CatalogueSwitch>(*engine, QStringLiteral(KORVANE_ENGLISH_CATALOGUE));
        context.setContextProperty("_catalogue", catalogue.get());
    }

    // Releases the QML-facing objects and the editor once the tests have finished, before the
    // general teardown starts.
    void cleanupTestCase() {
        fixture.reset();
        catalogue.reset();
        editor.reset();
    }

private:
    StartupQmlEngine startup;
    // Shared with the editor, so the editor and the fixture work on the same methods. Declared
    // before both, it is also destroyed after them.
    std::shared_ptr<MemoryMethods> methods = std::make_shared<MemoryMethods>();
    std::unique_ptr<me::MethodEditorController> editor;
    TessaroControllerModule tessaro{nullptr};
    std::unique_ptr<EditorFixture> fixture;
    std::unique_ptr<CatalogueSwitch> catalogue;
};

QUICK_TEST_MAIN_WITH_SETUP(korvane_editor_qmltest, EditorQmlSetup)

#include "EditorQmlTestMain.moc"
