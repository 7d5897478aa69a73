/*
 * Lists the backend's active method settings and changes them through the same client. A reload
 * turns each active record into a MethodAdapter, which fixes its type and whether it can be
 * edited; data() then serves rows from the adapters without a backend call. Deleting marks the
 * stored record inactive and removes its row, so copyMethod() can later revive it under the same
 * name. Both changes answer with a map that holds a status flag and, on failure, a text.
 */
#include "frontend/measurement/MethodListModel.h"

#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/RefusalReason.h"
#include "frontend/measurement/MethodTypes.h"
#include "frontend/measurement/RidUridMethodSettingController.h"
#include "helpers/GenericMethods.h"
#include "logging/Logger.h"

using korvane::logging::logTrace;
namespace methods = korvane::frontend::methods;
namespace ms = proto::korvane::ds::methodsetting;

MethodAdapter::MethodAdapter(const ms::MethodSetting& record, bool editableFlag)
    : methodName(QString::fromStdString(record.header().name())),
      editIcon(QStringLiteral("qrc:/core/assets/images/SystemSlider/edit.svg")),
      infoIcon(QStringLiteral("qrc:/core/assets/images/SystemSlider/info.svg")),
      setting(QString::fromStdString(record.methodsetting())),
      id(QString::fromStdString(record.header().itemuuid())),
      predefined(record.predefined()) {
    // The generic check comes first, so a predefined generic method is typed GENERIC and not by
    // its name. A predefined record whose setting does not parse takes its own name as type; the
    // remaining ones count as OUR_SOUR.
    if (korvane::tessaro::parseGenericMethod(record.methodsetting()))
        type = methods::GENERIC;
    else if (record.predefined())
        type = methodName;
    else
        type = methods::OUR_SOUR;
    // Needs the type set above: a generic method is editable even when the flag passed in is
    // false.
    editable = editableFlag || type == methods::GENERIC;
}

QString MethodAdapter::displayName() const {
    // A name that a user gave stays as typed, unless it equals OUR_SOUR, which is mapped like a
    // predefined one.
    display = predefined || methodName == methods::OUR_SOUR ? methods::shownMethodName(methodName) : methodName;
    return display;
}

MethodListModel::MethodListModel(UserMangementController* users, QObject* parent, FirstRead firstRead)
    : QAbstractListModel(parent), client(std::make_unique<MethodSettingServiceClient>()), userManagement(users) {
    // With another FirstRead value the list stays empty until reloadMethods() is called or the
    // current user changes.
    if (firstRead == FirstRead::InConstructor) reloadMethods();
    if (userManagement)
        connect(userManagement, &UserMangementController::currentUserUuidChanged, this, &MethodListModel::reloadMethods);
}

MethodListModel::~MethodListModel() = default;

int MethodListModel::rowCount(const QModelIndex&) const { return static_cast<int>(adapters.size()); }

QVariant MethodListModel::data(const QModelIndex& index, int role) const {
    if (index.row() < 0 || index.column() < 0 || index.row() >= rowCount()) return {};
    const MethodAdapter& adapter = *adapters[static_cast<size_t>(index.row())];
    switch (role) {
        case MethodUuidRole: return adapter.methodId();
        case MethodTypeRole: return adapter.methodType();
        case DisplayNameRole: return adapter.displayName();
        case IconRole: return adapter.icon();
        case MethodSettingRole: return adapter.methodSetting();
        case IsEditableRole: return adapter.isEditable();
        case IsPredefinedRole: return adapter.isPredefined();
        default: return {};
    }
}

QHash<int, QByteArray> MethodListModel::roleNames() const {
    return {{MethodUuidRole, "methodUuid"},       {MethodTypeRole, "methodType"},
            {DisplayNameRole, "displayName"},     {IconRole, "icon"},
            {MethodSettingRole, "methodSetting"}, {IsEditableRole, "isEditable"},
            {IsPredefinedRole, "isPredefined"}};
}

void MethodListModel::reloadMethods() {
    beginResetModel();
    adapters.clear();
    ms::MethodSettingListResponse reply;
    // A failed read leaves the list empty instead of keeping the old rows, because the adapters
    // are already cleared.
    if (client->GetAllMethodSettings(&reply) && reply.status().successfull()) {
        for (const auto& record : reply.methodsettings()) {
            if (!record.active()) continue;
            // Predefined OUR_SOUR gives true, another predefined method false, a user's own true;
            // the adapter can still raise false to true for a generic one.
            const bool editable = record.header().name() == methods::OUR_SOUR.toStdString() || !record.predefined();
            adapters.push_back(std::make_shared<MethodAdapter>(record, editable));
        }
    }
    endResetModel();
}

std::string MethodListModel::currentUserUuid() const {
    return userManagement ? userManagement->currentUserUuid().toStdString() : std::string();
}

QVariantMap MethodListModel::answer(bool status, const QString& failure) const {
    QVariantMap map{{QStringLiteral("status"), status}};
    if (!status) map.insert(QStringLiteral("extendedStatus"), failure);
    return map;
}

QVariantMap MethodListModel::deleteMethod(const QString& method_uuid) {
    logTrace() << "MethodListModel::deleteMethod" << method_uuid.toStdString();
    const QString failed = tr("T_Failed_to_delete_method_setting", "Failed to delete method setting");
    const auto found = std::find_if(adapters.begin(), adapters.end(),
                                    [&](const auto& adapter) { return adapter->methodId() == method_uuid; });
    if (found == adapters.end()) return answer(false, tr("T_Method_Setting_not_found_", "Method Setting not found!"));
    if ((*found)->isPredefined()) return answer(false, failed);

    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(method_uuid.toStdString());
    proto::korvane::ds::common::GenericResponse fetched;
    client->GetASpecificMethodSetting(id, &fetched);
    ms::MethodSetting record;
    fetched.data().UnpackTo(&record);
    record.set_active(false);
    record.mutable_header()->set_editedbyuseruuid(currentUserUuid());
    proto::korvane::ds::status::RequestStatus status;
    const bool sent = client->UpdateMethodSettings(record, &status);
    const bool ok = sent && status.successfull();
    if (ok) {
        // The iterator is still valid, since the list has not changed since the search; the third
        // adapter gives row 2. The erase sits between the begin and end calls so that attached
        // views stay in step.
        const int row = static_cast<int>(found - adapters.begin());
        beginRemoveRows(QModelIndex(), row, row);
        adapters.erase(adapters.begin() + row);
        endRemoveRows();
    }
    // The backend's refusal says why, on a line of its own.
    return answer(ok, failed + QLatin1Char('\n') + korvane::frontend::refusalReason(status, sent));
}

QVariantMap MethodListModel::copyMethod(const QString& method_uuid, const QString& name, const QVariantMap& options) {
    logTrace() << "MethodListModel::copyMethod" << method_uuid.toStdString();
    const std::string json =
        korvane::frontend::RidUridMethodSettingController::settingsJson(korvane::frontend::ridUridSettingsFromOptions(options));

    // Read from the backend, because the adapters leave out inactive records and a name held by
    // one of those matters below.
    ms::MethodSettingListResponse list;
    if (!client->GetAllMethodSettings(&list) || !list.status().successfull())
        return answer(false, tr("T_Failed_to_fetch_Method_Setting_List", "Failed to fetch Method Setting List"));

    const std::string wanted = name.toStdString();
    for (const auto& record : list.methodsettings()) {
        // The comparison is exact, so "abc" does not collide with "ABC". The first record with the
        // wanted name decides: an active one refuses the copy, an inactive one is revived.
        if (record.header().name() != wanted) continue;
        if (record.active())
            return answer(false, tr("T_Method_Setting_Name_already_exists", "Method Setting Name already exists"));
        // The copy keeps the record's uuid and other header fields, so the update brings back the
        // old record with new settings and editor instead of adding a second one of that name.
        ms::MethodSetting revived = record;
        revived.mutable_header()->set_editedbyuseruuid(currentUserUuid());
        revived.set_methodsetting(json);
        revived.set_active(true);
        proto::korvane::ds::status::RequestStatus status;
        const bool ok = client->UpdateMethodSettings(revived, &status) && status.successfull();
        if (ok) reloadMethods();
        return answer(ok, tr("T_Failed_to_reactivate_method_setting", "Failed to reactivate method setting"));
    }

    const bool sourceListed = std::any_of(adapters.begin(), adapters.end(),
                                          [&](const auto& adapter) { return adapter->methodId() == method_uuid; });
    // The source only has to be in the loaded list; the new setting is built from the options, not
    // from the source's text.
    if (!sourceListed)
        return answer(false, tr("T_Original_Method_Setting_not_found", "Original Method Setting not found"));

    ms::MethodSetting created;
    auto& header = *created.mutable_header();
    header.set_name(wanted);
    header.set_createdbyuseruuid(currentUserUuid());
    header.set_editedbyuseruuid(currentUserUuid());
    header.set_version("1");
    created.set_methodsetting(json);
    created.set_predefined(false);
    proto::korvane::ds::status::RequestStatus status;
    const bool ok = client->CreateMethodSettings(created, &status) && status.successfull();
    // No item uuid is set on the new record here, so its row comes from a fresh read instead of
    // being built from it.
    if (ok) reloadMethods();
    return answer(ok, tr("T_Failed_to_create_new_method_setting", "Failed to create new method setting"));
}
