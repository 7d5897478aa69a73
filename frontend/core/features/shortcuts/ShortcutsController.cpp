/*
 * Loads, edits and saves the shortcut slots, which live in a list model while the backend keeps
 * them as one JSON setting. An edit first makes sure the stored record has been read, then changes
 * the model, then writes the whole set of slots back. If that write fails, the model is rolled
 * back and the failure is returned or logged. Without a settings client the edits still work, but
 * only in memory. The flag for fetched backend data ties the steps together: saving is refused
 * until a load has succeeded, so defaults can't replace a stored record.
 */
#include "frontend/core/features/shortcuts/ShortcutsController.h"

#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/registry/CoreControllerRegistry.h"
#include "logging/Logger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using korvane::logging::logWarning;

namespace korvane::frontend::shortcuts {

namespace {

// qobject_cast gives null when the registry holds no user management controller or one of another
// type; the result is then an empty string, which persist() logs and sends.
QString resolveCurrentUserUuid() {
    if (auto* users = qobject_cast<UserMangementController*>(CoreControllerRegistry::instance()->userManagement()))
        return users->currentUserUuid();
    return {};
}

}  // namespace

ShortcutsController::ShortcutsController(std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> client,
                                         ShortcutsConfig configuration, QObject* parent)
    : BaseController(QStringLiteral("ShortcutsController"), parent, nullptr),
      settingsClient(std::move(client)),
      config(std::move(configuration)),
      slotsModel(new ShortcutsListModel(config, this)) {}

// Turns the addable definitions into maps, in configuration order. Labels are evaluated anew on
// each call, so the result holds the texts of that moment.
QVariantList ShortcutsController::addableShortcuts() const {
    QVariantList kinds;
    for (const ShortcutDefinition& definition : config.definitions) {
        if (!definition.addable) continue;
        // An unset label has to be tested first, because calling an empty std::function throws.
        kinds.append(QVariantMap{{QStringLiteral("actionId"), definition.actionId},
                                 {QStringLiteral("label"), definition.label ? definition.label() : QString()},
                                 {QStringLiteral("iconPath"), definition.iconPath},
                                 {QStringLiteral("pickerSource"), definition.pickerSource}});
    }
    return kinds;
}

// The first match wins. The pointer refers into config.definitions, so it stays valid only while
// that vector is left unchanged.
const ShortcutDefinition* ShortcutsController::findAddableDefinition(const QString& actionId) const {
    for (const ShortcutDefinition& definition : config.definitions) {
        if (definition.addable && definition.actionId == actionId) return &definition;
    }
    return nullptr;
}

// The argument is ignored: each call with a client asks the backend again. On success the model is
// rebuilt from the record, while on failure it is left as it was and the data doesn't count as
// loaded.
bool ShortcutsController::fetchBackendData(bool) {
    if (!settingsClient) {
        logWarning() << "ShortcutsController: no settings client wired; running in-memory only";
        return false;
    }
    proto::korvane::ds::appsettings::GenericSettingRequest request;
    request.set_name(config.settingKey.toStdString());
    proto::korvane::ds::appsettings::GenericSettingResponse reply;
    if (!settingsClient->GetGenericSetting(request, &reply) || !reply.status().successfull()) {
        logWarning() << "ShortcutsController: GetGenericSetting failed; keeping defaults";
        return false;
    }
    const std::string& payload = reply.setting().json_payload();
    // An empty payload means nothing has been saved yet. The model keeps its slots, and the load
    // still counts as successful so that a first save can go through.
    if (!payload.empty()) {
        // One entry per slot, empty at first; slots the record doesn't mention stay empty here,
        // and applyStored() leaves those at their defaults.
        std::vector<ShortcutSlot> stored(static_cast<std::size_t>(slotsModel->slotCount()));
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(payload));
        const QJsonArray elements = document.object().value(QStringLiteral("shortcuts")).toArray();
        for (const QJsonValue& value : elements) {
            const QJsonObject element = value.toObject();
            const QJsonValue slotValue = element.value(QStringLiteral("slotIndex"));
            // toInt() alone would turn a missing or non-numeric slotIndex into 0 and put the
            // element in the first slot; -1 makes the range check below drop it.
            const int index = slotValue.isDouble() ? slotValue.toInt() : -1;
            // The record may come from a configuration with more slots. With 8 slots, indexes 0 to
            // 7 are taken and an element for 8 is skipped.
            if (index < 0 || index >= slotsModel->slotCount()) continue;
            // The pinned flag is not read from the record and stays false, since pinning comes
            // from the definitions alone.
            ShortcutSlot slot;
            slot.name = element.value(QStringLiteral("name")).toString();
            slot.iconPath = element.value(QStringLiteral("iconPath")).toString();
            slot.iconText = element.value(QStringLiteral("iconText")).toString();
            slot.actionId = element.value(QStringLiteral("actionId")).toString();
            slot.actionPayload = element.value(QStringLiteral("actionPayload")).toString();
            slot.borderColor = element.value(QStringLiteral("borderColor")).toString();
            slot.textColor = element.value(QStringLiteral("textColor")).toString();
            // An element without the flag counts as removable, so the user can still clear it.
            slot.removable = element.value(QStringLiteral("removable")).toBool(true);
            // When two elements name the same slot, the later one wins.
            stored[static_cast<std::size_t>(index)] = slot;
        }
        slotsModel->applyStored(stored);
    }
    setIsBackendDataFetched(true);
    return true;
}

// Reports success without a client, which is what lets in-memory editing go on. A failed load is
// tried again at the next call, because the fetched flag is still unset.
bool ShortcutsController::ensureLoaded() {
    if (!settingsClient || isBackendDataFetched()) return true;
    return fetchBackendData(true);
}

// Walks the model and writes one element per filled, non-pinned slot. With slot 0 pinned, slot 1
// empty and slot 2 filled, the array holds a single element whose slotIndex is 2.
QString ShortcutsController::storedText() const {
    QJsonArray elements;
    for (int index = 0; index < slotsModel->slotCount(); ++index) {
        const ShortcutSlot& slot = slotsModel->slotAt(index);
        // Pinned slots are rebuilt from the definitions at each start, so storing them would be
        // redundant; gaps need no element because slotIndex carries the position.
        if (slot.pinned || slot.isEmpty()) continue;
        // QJsonObject writes its members in key order.
        elements.append(QJsonObject{{QStringLiteral("slotIndex"), index},
                                    {QStringLiteral("name"), slot.name},
                                    {QStringLiteral("iconPath"), slot.iconPath},
                                    {QStringLiteral("iconText"), slot.iconText},
                                    {QStringLiteral("actionId"), slot.actionId},
                                    {QStringLiteral("actionPayload"), slot.actionPayload},
                                    {QStringLiteral("borderColor"), slot.borderColor},
                                    {QStringLiteral("textColor"), slot.textColor},
                                    {QStringLiteral("removable"), slot.removable}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("shortcuts"), elements}}).toJson(QJsonDocument::Compact));
}

// Replaces the whole stored record with the model's current state, so callers change the model
// first and undo that change when this returns false.
bool ShortcutsController::persist() {
    if (!settingsClient) return true;
    // Before a successful load the model holds just the defaults, and writing them would wipe the
    // user's stored placements.
    if (!isBackendDataFetched()) {
        logWarning() << "ShortcutsController: stored shortcuts were never loaded; refusing to overwrite them";
        return false;
    }
    const QString user = resolveCurrentUserUuid();
    if (user.isEmpty()) logWarning() << "ShortcutsController: could not resolve current user UUID; sending empty";
    proto::korvane::ds::appsettings::GenericSetting record;
    record.set_name(config.settingKey.toStdString());
    record.set_json_payload(storedText().toStdString());
    record.mutable_header()->set_createdbyuseruuid(user.toStdString());
    record.mutable_header()->set_editedbyuseruuid(user.toStdString());
    proto::korvane::ds::status::RequestStatus status;
    // Both the call itself and the status in its answer must report success.
    if (!settingsClient->UpdateGenericSetting(record, &status) || !status.successfull()) {
        logWarning() << "ShortcutsController: UpdateGenericSetting failed";
        return false;
    }
    return true;
}

// Returns an AddResult value. A non-pinned slot that is already filled is overwritten, not
// refused.
int ShortcutsController::addShortcut(int slotIndex, const QString& actionId, const QString& payload,
                                     const QString& label, const QString& iconPath) {
    const ShortcutDefinition* definition = findAddableDefinition(actionId);
    if (!definition || payload.isEmpty() || slotIndex < 0 || slotIndex >= slotsModel->slotCount())
        return AddInvalidArguments;
    // Loading may rebuild all slots, so it has to come before the duplicate check and the copy in
    // previous.
    if (!ensureLoaded()) return AddRpcFailure;
    // A duplicate needs both the action and the payload to match; the same action with another
    // payload is accepted. The search covers pinned slots and the target slot too.
    if (definition->unique) {
        for (const ShortcutSlot& slot : slotsModel->allSlots()) {
            if (slot.actionId == actionId && slot.actionPayload == payload) return AddDuplicate;
        }
    }
    // Taken by value, because slotAt() returns a reference to the entry that setSlot() overwrites.
    const ShortcutSlot previous = slotsModel->slotAt(slotIndex);
    ShortcutSlot slot;
    slot.name = label;
    slot.iconPath = iconPath.isEmpty() ? definition->iconPath : iconPath;
    slot.iconText = label;
    slot.actionId = actionId;
    slot.actionPayload = payload;
    slot.borderColor = definition->borderColor;
    slot.textColor = definition->textColor;
    slot.removable = definition->removable;
    // The index was checked above, so a refusal here can only mean that the slot is pinned.
    if (!slotsModel->setSlot(slotIndex, slot)) return AddSlotPinned;
    if (!persist()) {
        // The rollback is accepted because the slot just written is not pinned.
        slotsModel->setSlot(slotIndex, previous);
        return AddRpcFailure;
    }
    return AddSuccess;
}

// Works like addShortcut(): load, copy, change, save, and put the copy back if saving fails.
int ShortcutsController::removeShortcut(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= slotsModel->slotCount()) return AddInvalidArguments;
    if (!ensureLoaded()) return AddRpcFailure;
    const ShortcutSlot previous = slotsModel->slotAt(slotIndex);
    if (previous.pinned) return AddSlotPinned;
    // An empty slot and a filled one that may not be removed give the same result as a bad index.
    if (previous.isEmpty() || !previous.removable) return AddInvalidArguments;
    if (!slotsModel->clearSlot(slotIndex)) return AddSlotPinned;
    if (!persist()) {
        slotsModel->setSlot(slotIndex, previous);
        return AddRpcFailure;
    }
    return AddSuccess;
}

// Clears the non-pinned slots that point at the given action and payload, whatever their removable
// flag says. There is no result to return, so a failed save is only logged.
void ShortcutsController::removeShortcutsForPayload(const QString& actionId, const QString& payload) {
    if (actionId.isEmpty() || payload.isEmpty() || !ensureLoaded()) return;
    const std::vector<ShortcutSlot> copy = slotsModel->allSlots();
    // Several slots can match, yet the record is written once after the loop, and not at all when
    // nothing was cleared.
    bool cleared = false;
    for (int index = 0; index < slotsModel->slotCount(); ++index) {
        const ShortcutSlot& slot = slotsModel->slotAt(index);
        if (!slot.pinned && slot.actionId == actionId && slot.actionPayload == payload) cleared |= slotsModel->clearSlot(index);
    }
    if (cleared && !persist()) {
        slotsModel->applyStored(copy);
        logWarning() << "ShortcutsController: failed to persist shortcut removal; rolled back";
    }
}

void ShortcutsController::onLanguageChanged() { slotsModel->onLanguageChanged(); }

}  // namespace korvane::frontend::shortcuts
