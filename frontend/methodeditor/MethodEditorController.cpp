#include "frontend/methodeditor/MethodEditorController.h"

#include "frontend/constants/DataLoggerName.h"
#include "frontend/constants/ItemDefaults.h"
#include "frontend/constants/MethodEditorNames.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/registry/CoreControllerRegistry.h"
#include "frontend/methodeditor/GeneralMethodModuleController.h"
#include "frontend/methodeditor/ITessaroGenericMethodServiceClient.h"
#include "frontend/methodeditor/MethodModuleControllerBase.h"
#include "frontend/methodeditor/MethodModuleRegistry.h"
#include "frontend/methodeditor/MethodModulesListModel.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUuid>
#include <QtConcurrent>

namespace korvane::tessaro::frontend::methodeditor {

using korvane::logging::logTrace;
using korvane::logging::logWarning;
namespace gm = proto::korvane::ds::tessaro::methodsetting;
namespace names = korvane::frontend::constants;

namespace {

std::string s(const QString& value) { return value.toStdString(); }

}  // namespace

MethodEditorController::MethodEditorController(std::shared_ptr<ITessaroGenericMethodServiceClient> c, QObject* parent,
                                               std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient)
    : BaseController(QStringLiteral("MethodEditorController"), parent, std::move(auditTrailClient)),
      client(std::move(c)),
      palette(new MethodModulePaletteModel(this)),
      modules(new MethodModulesListModel(this)) {
    logTrace() << "MethodEditorController::MethodEditorController() - Initializing controller";
    connect(&saveWatcher, &QFutureWatcher<SaveOutcome>::finished, this, &MethodEditorController::onSaveMethodFinished);
    connect(modules, &MethodModulesListModel::modulesChanged, this,
            [] { logTrace() << "MethodEditorController - modulesChanged signal received"; });
}

MethodEditorController::~MethodEditorController() {
    saveWatcher.disconnect(this);
    saveWatcher.waitForFinished();
    logTrace() << "MethodEditorController::~MethodEditorController()";
}

bool MethodEditorController::fetchBackendData(bool) {
    setIsBackendDataFetched(true);
    return true;
}

void MethodEditorController::setMethodName(const QString& value) {
    logTrace() << "MethodEditorController::setMethodName(" << s(value) << ")";
    if (value == name) return;
    name = value;
    emit methodNameChanged();
}

void MethodEditorController::setMethodDescription(const QString& value) {
    logTrace() << "MethodEditorController::setMethodDescription(" << s(value) << ")";
    if (value == description) return;
    description = value;
    emit methodDescriptionChanged();
}

void MethodEditorController::setMethodVersion(const QString& value) {
    logTrace() << "MethodEditorController::setMethodVersion(" << s(value) << ")";
    if (value == version) return;
    version = value;
    emit methodVersionChanged();
}

void MethodEditorController::setEditorMode(EditorMode value) {
    logTrace() << "MethodEditorController::setEditorMode(" << static_cast<int>(value) << ")";
    if (value == mode) return;
    mode = value;
    emit editorModeChanged();
}

void MethodEditorController::setSaving(bool value) {
    if (value == savingFlag) return;
    savingFlag = value;
    emit savingChanged();
}

void MethodEditorController::setBusy(bool value) {
    if (value == busyFlag) return;
    busyFlag = value;
    emit busyChanged();
}

void MethodEditorController::setSaveStatus(int state, const QString& message) {
    logTrace() << "MethodEditorController::setSaveStatus(state:" << state << ", message:" << s(message) << ")";
    const int oldState = statusState;
    const bool wasVisible = saveStatusVisible();
    statusState = state;
    statusMessage = message;
    if (oldState != statusState) emit saveStatusStateChanged();
    if (wasVisible != saveStatusVisible()) emit saveStatusVisibleChanged();
    emit saveStatusMessageChanged();
}

void MethodEditorController::clearSaveStatus() { setSaveStatus(static_cast<int>(SaveStatusState::Idle), QString()); }

bool MethodEditorController::canAddModule(const QString& typeId) const {
    const bool onceOnly = defaultModuleTypeIds().contains(typeId) || typeId == names::METHOD_MODULE_RESULT_EXPORT;
    return !onceOnly || !modules->containsModuleType(typeId);
}

bool MethodEditorController::isModuleLocked(int index) const {
    return defaultModuleTypeIds().contains(modules->moduleTypeAt(index));
}

void MethodEditorController::addModule(const QString& typeId) {
    logTrace() << "MethodEditorController::addModule(" << s(typeId) << ")";
    if (!canAddModule(typeId)) {
        logWarning() << "MethodEditorController::addModule - module type " << s(typeId)
                     << " can only be added once and is already present";
        return;
    }
    const int row = modules->appendFromRegistry(typeId);
    if (row < 0) {
        logWarning() << "MethodEditorController::addModule - failed to append module type " << s(typeId);
        return;
    }
    moduleControllerAt(row);
}

void MethodEditorController::ensureDefaultModules() {
    logTrace() << "MethodEditorController::ensureDefaultModules()";
    int position = 0;
    for (const QString& typeId : defaultModuleTypeIds()) {
        if (modules->containsModuleType(typeId)) {
            ++position;
            continue;
        }
        const int row = modules->insertFromRegistry(typeId, position);
        if (row < 0) {
            logWarning() << "MethodEditorController::ensureDefaultModules - failed to insert default module "
                         << s(typeId);
            continue;
        }
        moduleControllerAt(row);
        ++position;
    }
}

void MethodEditorController::removeModule(int index) {
    logTrace() << "MethodEditorController::removeModule(" << index << ")";
    if (isModuleLocked(index)) {
        logWarning() << "MethodEditorController::removeModule - Cannot delete default module at index " << index;
        return;
    }
    modules->removeAt(index);
}

void MethodEditorController::moveModule(int from, int to) {
    logTrace() << "MethodEditorController::moveModule(from:" << from << ", to:" << to << ")";
    if (isModuleLocked(from) || isModuleLocked(to)) {
        logWarning() << "MethodEditorController::moveModule - Cannot move default modules (from:" << from
                     << ", to:" << to << ")";
        return;
    }
    modules->move(from, to);
}

QObject* MethodEditorController::moduleControllerAt(int index) {
    MethodModuleControllerBase* controller = modules->controllerAt(index);
    auto* general = qobject_cast<GeneralMethodModuleController*>(controller);
    if (general && !general->isWired()) {
        general->setMethodEditorController(this);
        general->setMethodServiceClient(client);
        connect(general, &GeneralMethodModuleController::methodNameUpdated, this,
                &MethodEditorController::onMethodNameUpdatedFromGeneralSettings, Qt::UniqueConnection);
        if (name.isEmpty()) setMethodName(general->methodDisplayName());
    }
    return controller;
}

bool MethodEditorController::isModuleValid(int index) const {
    MethodModuleControllerBase* controller = modules->controllerAt(index);
    return !controller || !controller->hasValidationErrors();
}

void MethodEditorController::resetEditorState() {
    logTrace() << "MethodEditorController::resetEditorState() - current mode:" << static_cast<int>(mode);
    setMethodName(QString());
    setMethodDescription(QString());
    setMethodVersion(QString());
    methodId.clear();
    dataLoggerShown.clear();
    modules->clear();
    if (mode == EditorMode::Add) {
        ensureDefaultModules();
        modules->setDirty(false);
    }
    setIsBackendDataFetched(false);
    logTrace() << "MethodEditorController::resetEditorState - editor state reset complete, final module count:"
               << modules->rowCount();
}

void MethodEditorController::onMethodNameUpdatedFromGeneralSettings(const QString& newMethodName) {
    logTrace() << "MethodEditorController::onMethodNameUpdatedFromGeneralSettings - new name:" << s(newMethodName);
    setMethodName(newMethodName);
}

void MethodEditorController::onLanguageChanged() {
    logTrace() << "MethodEditorController::onLanguageChanged - propagating to all module controllers";
    for (int row = 0; row < modules->rowCount(); ++row) {
        if (QObject* controller = moduleControllerAt(row))
            QMetaObject::invokeMethod(controller, "onLanguageChanged", Qt::DirectConnection);
    }
}

std::string MethodEditorController::nameToStore(const QString& shown) const {
    return !dataLoggerShown.isEmpty() && shown == dataLoggerShown ? names::PREDEFINED_METHOD_NAME : s(shown);
}

bool MethodEditorController::listOtherMethodNames(QStringList* names) {
    gm::GetAllGenericMethodsResponse response;
    if (!client || !client->GetAllGenericMethods(&response) || !response.status().successfull()) {
        logWarning() << "MethodEditorController::otherMethodNames - failed to fetch the method names";
        return false;
    }
    for (const auto& item : response.methods()) {
        if (!methodId.isEmpty() && QString::fromStdString(item.itemuuid()) == methodId) continue;
        *names << QString::fromStdString(item.name());
    }
    return true;
}

QStringList MethodEditorController::otherMethodNames() {
    QStringList names;
    if (!listOtherMethodNames(&names)) return {};
    return names;
}

void MethodEditorController::finishRefusedSave(const QString& message) {
    setSaveStatus(static_cast<int>(SaveStatusState::Error), message);
    setSaving(false);
    setBusy(false);
    emit saveMethodCompleted(false);
}

void MethodEditorController::saveMethod() {
    logTrace() << "MethodEditorController::saveMethod() - name:" << s(name);
    if (busyFlag) {
        logTrace() << "MethodEditorController::saveMethod - save already in progress, ignoring duplicate";
        return;
    }
    setBusy(true);
    setSaving(true);
    setSaveStatus(static_cast<int>(SaveStatusState::InProgress), QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Saving_method_", "Saving method…"));

    // A name is checked against every stored one or not at all: a failed listing saves nothing.
    QStringList others;
    if (client && !listOtherMethodNames(&others)) {
        const QString message = QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Failed_to_contact_the_method_service_", "Failed to contact the method service.");
        setError(true, message);
        finishRefusedSave(message);
        return;
    }
    const QString nameError =
        GeneralMethodModuleController::methodNameError(QString::fromStdString(nameToStore(name)), others);
    if (!nameError.isEmpty()) {
        finishRefusedSave(nameError);
        return;
    }

    // The method as it stands when Apply is pressed; the job only sends it.
    logTrace() << "MethodEditorController::saveMethodInternal() - name:" << s(name);
    if (!client) {
        const QString message = QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Method_service_client_is_not_available_", "Method service client is not available.");
        setError(true, message);
        qWarning().noquote() << message;
        saveWatcher.setFuture(QtConcurrent::run([] { return SaveOutcome{}; }));
        return;
    }
    const int n = modules->rowCount();
    if (n == 0) {
        const QString message = QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Add_at_least_one_module_before_saving_the_method_",
                                     "Add at least one module before saving the method.");
        setError(true, message);
        qWarning().noquote() << message;
        saveWatcher.setFuture(QtConcurrent::run([] { return SaveOutcome{}; }));
        return;
    }
    const bool update = !methodId.isEmpty();
    logTrace() << "MethodEditorController::saveMethodInternal - operation: " << (update ? "UPDATE" : "CREATE")
               << " method ID: " << (update ? s(methodId) : std::string("none"));
    gm::GenericMethod method;
    method.mutable_header()->set_name(nameToStore(name.isEmpty() ? QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Untitled_Method", "Untitled Method") : name));
    method.set_description(s(description));
    method.set_producttype("tessaro");
    method.set_predefined(false);
    if (update) method.mutable_header()->set_itemuuid(s(methodId));
    for (int row = 0; row < n; ++row) {
        auto* controller = qobject_cast<MethodModuleControllerBase*>(moduleControllerAt(row));
        if (!controller) {
            logWarning() << "MethodEditorController::saveMethodInternal - no controller at index " << row
                         << ", skipping module";
            continue;
        }
        gm::GenericMethodModule& module = *method.add_methodmodules() = controller->toProto();
        if (module.has_tessaro() && module.tessaro().has_general()) {
            auto* general = module.mutable_tessaro()->mutable_general();
            general->set_methodname(nameToStore(QString::fromStdString(general->methodname())));
        }
    }
    logTrace() << "MethodEditorController::saveMethodInternal - added " << method.methodmodules_size()
               << " modules to proto";
    savedModuleCount = n;

    std::string user;
    auto* registry = CoreControllerRegistry::instance();
    if (auto* users = registry ? qobject_cast<UserMangementController*>(registry->userManagement()) : nullptr)
        user = s(users->currentUserUuid());
    if (user.empty())
        logWarning() << "MethodEditorController::saveMethodInternal - could not get current user UUID, leaving empty";

    saveWatcher.setFuture(QtConcurrent::run([this, method, update, user] { return runSave(method, update, user); }));
}

MethodEditorController::SaveOutcome MethodEditorController::runSave(const gm::GenericMethod& method, bool update,
                                                                    const std::string& user) const {
    SaveOutcome outcome;
    bool called = false;
    proto::korvane::ds::status::RequestStatus status;
    if (update) {
        gm::UpdateGenericMethodRequest request;
        *request.mutable_methodsetting() = method;
        request.set_editedbyuseruuid(user);
        gm::UpdateGenericMethodResponse response;
        called = client->UpdateGenericMethod(request, &response);
        status = response.updateresponse().status();
    } else {
        gm::CreateGenericMethodRequest request;
        *request.mutable_methodsetting() = method;
        request.set_createdbyuseruuid(user);
        gm::CreateGenericMethodResponse response;
        called = client->CreateGenericMethod(request, &response);
        status = response.createresponse().status();
        if (called && status.successfull())
            outcome.createdId = QString::fromStdString(response.createresponse().itemversionuuidpair().itemuuid());
    }
    if (!called) {
        outcome.error = QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Failed_to_contact_the_method_service_", "Failed to contact the method service.");
        return outcome;
    }
    if (!status.successfull()) {
        outcome.error = status.has_error() ? QString::fromStdString(status.error().text())
                                           : QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Saving_method_failed_", "Saving method failed.");
        return outcome;
    }
    outcome.stored = true;
    return outcome;
}

void MethodEditorController::onSaveMethodFinished() {
    const SaveOutcome outcome = saveWatcher.result();
    logTrace() << "MethodEditorController::onSaveMethodFinished() - success:" << (outcome.stored ? "true" : "false");
    if (outcome.stored) {
        if (!outcome.createdId.isEmpty()) {
            methodId = outcome.createdId;
            logTrace() << "MethodEditorController::saveMethodInternal - stored new method ID:" << s(methodId);
        }
        setError(false, QString());
        modules->setDirty(false);
        qInfo().noquote() << "Method saved successfully" << "modules=" << savedModuleCount;
        setSaveStatus(static_cast<int>(SaveStatusState::Success), QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Method_saved_", "Method saved."));
        if (!methodId.isEmpty()) loadMethodFromBackend(methodId);
    } else {
        if (!outcome.error.isEmpty()) {
            setError(true, outcome.error);
            qWarning().noquote() << outcome.error;
        }
        setSaveStatus(static_cast<int>(SaveStatusState::Error), QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_Failed_to_save_method_", "Failed to save method."));
    }
    setSaving(false);
    setBusy(false);
    emit saveMethodCompleted(outcome.stored);
}

int MethodEditorController::loadModules(const gm::GenericMethod& method, const char* warning) {
    int loaded = 0;
    for (const auto& module : method.methodmodules()) {
        const QString type = QString::fromStdString(module.methodmoduletype());
        const int row = modules->appendFromRegistry(type);
        if (row < 0) {
            qWarning().noquote() << "Failed to create module type" << type;
            continue;
        }
        auto* controller = qobject_cast<MethodModuleControllerBase*>(moduleControllerAt(row));
        if (!controller) {
            logWarning() << warning << " " << row;
            continue;
        }
        controller->fromProto(module);
        ++loaded;
    }
    return loaded;
}

void MethodEditorController::loadMethodFromBackend(const QString& id) {
    logTrace() << "MethodEditorController::loadMethodFromBackend(" << s(id) << ")";
    if (!client) {
        qWarning() << "Method service client is not available.";
        return;
    }
    gm::GetGenericMethodRequest request;
    request.mutable_uniqueid()->set_uuid(s(id));
    gm::GetGenericMethodResponse response;
    if (!client->GetGenericMethod(request, &response)) {
        qWarning() << "Failed to load method from backend";
        return;
    }
    if (mode != EditorMode::ViewOnly) setEditorMode(EditorMode::Edit);
    // A refused load leaves an empty editor that names why; nothing of another method survives,
    // and no later Apply can create a stand-in.
    if (!response.status().successfull()) {
        resetEditorState();
        modules->setDirty(false);
        setError(true, QString::fromStdString(response.status().error().text()));
        qWarning().noquote() << "Failed to load method from backend:" << errorMessage();
        return;
    }
    const gm::GenericMethod& method = response.methodsetting();
    logTrace() << "MethodEditorController::loadMethodFromBackend - loaded method " << method.header().name()
               << " with " << method.methodmodules_size() << " modules";
    const QString storedName = QString::fromStdString(method.header().name());
    const QString storedDescription = QString::fromStdString(method.description());
    const QString storedVersion = QString::fromStdString(method.header().version());
    resetEditorState();
    // The predefined data logger shows the name of the method list; saving keeps its stored name.
    if (QUuid::fromString(QString::fromStdString(method.header().itemuuid())) ==
            QUuid::fromString(QString::fromStdString(names::DATA_LOGGER_METHOD_UUID)) &&
        storedName.toStdString() == names::PREDEFINED_METHOD_NAME)
        dataLoggerShown = names::dataLoggerShownName();
    if (!storedName.isEmpty()) setMethodName(dataLoggerShown.isEmpty() ? storedName : dataLoggerShown);
    if (!storedDescription.isEmpty()) setMethodDescription(storedDescription);
    if (!storedVersion.isEmpty()) setMethodVersion(storedVersion);
    methodId = QString::fromStdString(method.header().itemuuid());
    const int loaded =
        loadModules(method, "MethodEditorController::loadMethodFromBackend - failed to create controller for module at index");
    ensureDefaultModules();
    if (auto* general = qobject_cast<GeneralMethodModuleController*>(modules->controllerAt(0))) {
        general->setMethodDisplayName(name);
        general->loadMethodInfo(methodId);
    }
    qInfo().noquote() << "Method loaded from backend:" << name << "with" << loaded << "modules loaded,"
                      << modules->rowCount() << "modules total in editor";
    modules->setDirty(false);
}

void MethodEditorController::loadMethodForCopy(const QString& id) {
    logTrace() << "MethodEditorController::loadMethodForCopy(" << s(id) << ")";
    if (!client) {
        qWarning() << "Method service client is not available.";
        return;
    }
    gm::GetGenericMethodRequest request;
    request.mutable_uniqueid()->set_uuid(s(id));
    gm::GetGenericMethodResponse response;
    if (!client->GetGenericMethod(request, &response)) {
        qWarning() << "Failed to load method from backend for copying";
        return;
    }
    // Nothing to copy: the editor stays as it was and names why.
    if (!response.status().successfull()) {
        setError(true, QString::fromStdString(response.status().error().text()));
        qWarning().noquote() << "Failed to load method from backend for copying:" << errorMessage();
        return;
    }
    const gm::GenericMethod& method = response.methodsetting();
    setEditorMode(EditorMode::Edit);
    resetEditorState();
    methodId.clear();
    const QStringList others = otherMethodNames();
    const QString stored = QString::fromStdString(method.header().name());
    QString candidate = QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_VAR1_Copy_", "%1 (Copy)").arg(stored);
    for (int counter = 2; others.contains(candidate, Qt::CaseInsensitive); ++counter)
        candidate = QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::MethodEditorController", "T_VAR1_Copy_VAR2_", "%1 (Copy %2)").arg(stored).arg(counter);
    setMethodName(candidate);
    if (!method.description().empty()) setMethodDescription(QString::fromStdString(method.description()));
    const int loaded =
        loadModules(method, "MethodEditorController::loadMethodForCopy - failed to create controller for module at index");
    ensureDefaultModules();
    if (auto* general = qobject_cast<GeneralMethodModuleController*>(modules->controllerAt(0)))
        general->setMethodDisplayName(candidate);
    setEditorMode(EditorMode::Add);
    qInfo().noquote() << "Method loaded for copying:" << candidate << "with" << loaded << "modules loaded";
}

}  // namespace korvane::tessaro::frontend::methodeditor
