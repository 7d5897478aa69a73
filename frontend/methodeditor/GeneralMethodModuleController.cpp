/*
 * Holds a method's general settings for the editing form, converts them to and from the stored
 * module, and checks the method name against the names of the other methods. Edits arrive through
 * setters that ignore an unchanged value and otherwise announce both the property and
 * configurationChanged; fromProto writes the fields directly and announces only the properties.
 * The names to compare with come from the editor and live in otherMethodNames, which the validator
 * reads through a pointer. Creator, last editor and version are for display: loadMethodInfo
 * fetches them through the service client, and toProto does not write them.
 */
#include "frontend/methodeditor/GeneralMethodModuleController.h"

#include "frontend/constants/MethodEditorNames.h"
#include "frontend/core/features/settings/DateTimeController.h"
#include "frontend/core/features/user_management/UserListModel.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/core/registry/CoreControllerRegistry.h"
#include "frontend/methodeditor/ITessaroGenericMethodServiceClient.h"
#include "frontend/methodeditor/MethodEditorController.h"
#include "frontend/methodeditor/MethodModuleConstants.h"
#include "helpers/MethodModuleForms.h"
#include "logging/Logger.h"

#include <QCoreApplication>
#include <QUuid>

namespace korvane::tessaro::frontend::methodeditor {

using korvane::logging::logTrace;
namespace gm = proto::korvane::ds::tessaro::methodsetting;

namespace {

// "name - time", either alone, or "-".
QString userLabel(const std::string& userId, const std::string& fallbackName, const std::string& isoTime) {
    QString name;
    // Ids are compared as parsed QUuid values, so letter case and surrounding braces make no
    // difference. A text that is no UUID gives a null id, which skips the search.
    const QUuid id = QUuid::fromString(QString::fromStdString(userId));
    auto* registry = CoreControllerRegistry::instance();
    auto* users = registry ? qobject_cast<UserMangementController*>(registry->userManagement()) : nullptr;
    if (!id.isNull() && users && users->users() && users->users()->numberOfUsers() > 0) {
        for (int row = 0; row < users->users()->numberOfUsers(); ++row) {
            const auto adapter = users->users()->adapterAt(row);
            if (!adapter) continue;
            const auto& user = adapter->user();
            if (QUuid::fromString(QString::fromStdString(user.header().itemuuid())) != id) continue;
            name = QString::fromStdString(user.fullname().empty() ? user.header().name() : user.fullname());
            break;
        }
    }
    // The name from the user list wins, so a renamed user appears under the current name. The name
    // stored with the method stands in when the id is invalid or the user is not in the list.
    if (name.isEmpty()) name = QString::fromStdString(fallbackName);
    QString time = QString::fromStdString(isoTime);
    // A stored "-" counts as no time. Clearing it keeps it out of the date conversion and avoids a
    // label such as "Name - -".
    if (time == QLatin1String("-")) time.clear();
    auto* dateTime = registry ? qobject_cast<DateTimeController*>(registry->dateTime()) : nullptr;
    if (dateTime && !time.isEmpty()) time = dateTime->isoDateTimeToLocalTime(time, true, false);
    if (!name.isEmpty() && !time.isEmpty()) return QStringLiteral("%1 - %2").arg(name, time);
    if (!name.isEmpty()) return name;
    if (!time.isEmpty()) return time;
    return QStringLiteral("-");
}

}  // namespace

// Keeps the pointer and not a copy, so names fetched after construction count in the next check.
// The list must outlive the validator; a null pointer stands for no other names.
MethodNameValidator::MethodNameValidator(const QStringList* names, QObject* parent)
    : UserInputValidatorBase(parent), otherNames(names) {}

bool MethodNameValidator::validateInput(QString& input, int&, QStringList& errors) const {
    const QString error = GeneralMethodModuleController::methodNameError(input, otherNames ? *otherNames : QStringList());
    if (error.isEmpty()) return true;
    return fail(errors, error);
}

GeneralMethodModuleController::GeneralMethodModuleController(QObject* parent)
    : MethodModuleControllerBase(QStringLiteral("GeneralModuleController"), parent),
      displayName(QCoreApplication::translate("korvane::tessaro::frontend::methodeditor::GeneralMethodModuleController", "T_Untitled_Method", "Untitled Method")),
      modeList(new IdValueList(this)) {
    // These ids are the values idMode takes. getSummaryItems finds the label by them and compares
    // with "automatically", so an id changed only here would break both.
    modeList->append(QStringLiteral("manually"), QCoreApplication::translate("GeneralMethodModuleController", "T_Manually", "Manually"));
    modeList->append(QStringLiteral("automatically"),
                     QCoreApplication::translate("GeneralMethodModuleController", "T_Automatically", "Automatically"));
    modeList->append(QStringLiteral("none"), QCoreApplication::translate("GeneralMethodModuleController", "T_None", "None"));
    modeModel = new GenericListModel(modeList->list(), 0, this);
    validator = std::make_unique<MethodNameValidator>(&otherMethodNames);
    logTrace() << "GeneralMethodModuleController - initialized with defaults";
}

GeneralMethodModuleController::~GeneralMethodModuleController() = default;

// Stores the name without checking it; validation is a separate step. methodNameUpdated carries
// the new name as its argument, in addition to the two signals the other setters send.
void GeneralMethodModuleController::setMethodDisplayName(const QString& name) {
    logTrace() << "GeneralMethodModuleController::setMethodDisplayName(" << name.toStdString() << ")";
    if (name == displayName) return;
    displayName = name;
    emit methodDisplayNameChanged();
    emit configurationChanged();
    emit methodNameUpdated(displayName);
}

void GeneralMethodModuleController::setSampleIdMode(const QString& mode) {
    if (mode == idMode) return;
    idMode = mode;
    emit sampleIdModeChanged();
    emit configurationChanged();
}

void GeneralMethodModuleController::setSampleIdValue(const QString& value) {
    if (value == idValue) return;
    idValue = value;
    emit sampleIdValueChanged();
    emit configurationChanged();
}

void GeneralMethodModuleController::setComment(const QString& text) {
    if (text == commentText) return;
    commentText = text;
    emit commentChanged();
    emit configurationChanged();
}

void GeneralMethodModuleController::setMethodEditorController(MethodEditorController* e) { editor = e; }

void GeneralMethodModuleController::setMethodServiceClient(std::shared_ptr<ITessaroGenericMethodServiceClient> c) {
    client = std::move(c);
    // The names come from the editor and not from the client, so setMethodEditorController has to
    // be called first for this fetch to bring anything in. In the other order, fetchAllMethodNames
    // must be called again later.
    if (client) fetchAllMethodNames();
}

// With "pH Test" among the other names, " ph test " is refused: both sides are trimmed and
// compared without regard to case, and the message quotes "ph test". Blank input is refused before
// the list is looked at.
QString GeneralMethodModuleController::methodNameError(const QString& name, const QStringList& otherNames) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return QCoreApplication::translate("GeneralMethodModuleController", "T_Method_name_cannot_be_empty", "Method name cannot be empty");
    for (const QString& other : otherNames) {
        if (other.trimmed().compare(trimmed, Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("GeneralMethodModuleController", "T_Method_name_must_be_unique_VAR1_already_exists_",
                      "Method name must be unique. '%1' already exists.")
                .arg(trimmed);
    }
    return {};
}

// Takes a snapshot, so methods named later count only after another call. Without an editor the
// former list stays as it was.
void GeneralMethodModuleController::fetchAllMethodNames() {
    if (editor) otherMethodNames = editor->otherMethodNames();
    logTrace() << "GeneralMethodModuleController::fetchAllMethodNames - fetched" << otherMethodNames.size()
               << "method names";
}

void GeneralMethodModuleController::validateMethodName(const QString& methodName) {
    // validate takes its text by non-const reference, so it gets a copy and the caller's text
    // stays untouched.
    QString text = methodName;
    int pos = 0;
    validator->validate(text, pos);
}

void GeneralMethodModuleController::loadMethodInfo(const QString& methodId) {
    logTrace() << "GeneralMethodModuleController::loadMethodInfo(" << methodId.toStdString() << ")";
    // A missing client or an empty id leaves the labels as they are, and so does a call that
    // returns false below.
    if (!client || methodId.isEmpty()) return;
    gm::GetMethodApprovalDataRequest request;
    request.set_methodid(methodId.toStdString());
    gm::GetMethodApprovalDataResponse response;
    if (!client->GetMethodApprovalData(request, &response)) {
        logTrace() << "GeneralMethodModuleController::loadMethodInfo - RPC failed";
        return;
    }
    // The three labels are not part of the configuration, so their own signals are sent but
    // configurationChanged is not.
    creatorText = userLabel(response.createdbyuuid(), response.createdbyusername(), response.createdat());
    emit creatorChanged();
    lastEditorText = userLabel(response.editedbyuuid(), response.editedbyusername(), response.editedat());
    emit lastEditorChanged();
    versionText = response.methodversion().empty() ? QStringLiteral("-") : QString::fromStdString(response.methodversion());
    emit versionChanged();
}

QVariantMap GeneralMethodModuleController::getConfiguration() const {
    return generalModuleConfiguration(displayName, idMode, idValue, commentText);
}

QStringList GeneralMethodModuleController::getSummaryItems() const {
    QStringList lines;
    lines << QStringLiteral("%1: %2").arg(QCoreApplication::translate("GeneralMethodModuleForm", "T_Method_Name", "Method Name"), displayName);
    lines << QStringLiteral("%1: %2").arg(QCoreApplication::translate("GeneralMethodModuleForm", "T_Sample_ID", "Sample ID"), modeList->valueForId(idMode));
    // The value acts as a prefix only in automatic mode; in the other modes it is kept but left
    // out of the summary.
    if (idMode == QLatin1String("automatically") && !idValue.isEmpty())
        lines << QStringLiteral("%1: %2").arg(QCoreApplication::translate("GeneralMethodModuleForm", "T_Prefix", "Prefix"), idValue);
    if (!commentText.isEmpty()) lines << QStringLiteral("%1: %2").arg(QCoreApplication::translate("GeneralMethodModuleForm", "T_Comment", "Comment"), commentText);
    return lines;
}

// Starts from the header supplied by the base class and adds the four editable fields, the same
// four that fromProto reads back. A new setting has to be added to both.
GenericMethodModule GeneralMethodModuleController::toProto() const {
    GenericMethodModule module = moduleHeader();
    auto* general = module.mutable_tessaro()->mutable_general();
    general->set_methodname(displayName.toStdString());
    general->set_sampleidmode(sampleIdModeFromText(idMode.toStdString()));
    general->set_sampleidvalue(idValue.toStdString());
    general->set_comment(commentText.toStdString());
    return module;
}

void GeneralMethodModuleController::fromProto(const GenericMethodModule& module) {
    // A module without the general part changes nothing and sends no signal.
    if (!module.has_tessaro() || !module.tessaro().has_general()) return;
    const auto& general = module.tessaro().general();
    displayName = QString::fromStdString(general.methodname());
    const std::string mode = sampleIdModeText(general.sampleidmode());
    // A stored mode without a text becomes "automatically", unlike the "manually" a new controller
    // starts with.
    idMode = mode.empty() ? QStringLiteral("automatically") : QString::fromStdString(mode);
    idValue = QString::fromStdString(general.sampleidvalue());
    commentText = QString::fromStdString(general.comment());
    // The signals wait until the four fields are set, so a slot that reads several properties sees
    // one consistent state.
    emit methodDisplayNameChanged();
    emit sampleIdModeChanged();
    emit sampleIdValueChanged();
    emit commentChanged();
    emit creatorChanged();
    emit lastEditorChanged();
    emit versionChanged();
}

MethodModuleInfo GeneralMethodModuleController::moduleInfo() const {
    return {korvane::frontend::constants::METHOD_MODULE_GENERAL,
            QStringLiteral("qrc:/tessaro/qml/Method/methodModules/general/GeneralMethodModuleForm.qml")};
}

// The macro only marks the text for the translation tools. No translation happens here, so whoever
// shows the name has to look it up.
MethodModuleName GeneralMethodModuleController::moduleName() const {
    return {"GeneralMethodModuleController", QT_TRANSLATE_NOOP3("GeneralMethodModuleController", "T_General_Settings", "General Settings")};
}

// The base step comes first, so that the signal carries the name as it stands after the restore.
// The extra signal is needed because fromProto does not send methodNameUpdated.
void GeneralMethodModuleController::restoreConfiguration() {
    MethodModuleControllerBase::restoreConfiguration();
    emit methodNameUpdated(displayName);
}

}  // namespace korvane::tessaro::frontend::methodeditor
