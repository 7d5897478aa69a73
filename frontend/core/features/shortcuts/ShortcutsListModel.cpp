/*
 * Keeps the slots in one flat vector whose length is fixed at construction and layers their
 * content: empty slots first, then the definitions' defaults, then stored placements. Pinned slots
 * come from the definitions and can't be changed by edits or by stored data. Changes to a single
 * slot go through one method that notifies the views, while applying a stored record resets the
 * model.
 */
#include "frontend/core/features/shortcuts/ShortcutsListModel.h"

#include "logging/Logger.h"

#include <QCoreApplication>

namespace korvane::frontend::shortcuts {

namespace {

QString labelOf(const std::function<QString()>& label) { return label ? label() : QString(); }

}  // namespace

ShortcutsListModel::ShortcutsListModel(ShortcutsConfig configuration, QObject* parent)
    : QAbstractListModel(parent),
      config(std::move(configuration)),
      pages(config.pageCount > 0 ? config.pageCount : 1),
      perPage(config.slotsPerPage > 0 ? config.slotsPerPage : 1) {
    // The slots must exist before applyDefaults() runs, because it checks positions against the
    // size of this vector.
    entries.assign(static_cast<std::size_t>(pages * perPage), makeEmptySlot());
    for (const ShortcutDefinition& definition : config.definitions) {
        if (definition.defaultSlot >= 0 && !definition.pinned) {
            korvane::logging::logWarning() << "ShortcutsListModel: definition '" << definition.name.toStdString()
                                           << "' declares a defaultSlot but is not pinned; it will reappear after every restart";
        }
    }
    applyDefaults();
}

QString ShortcutsListModel::emptyLabel() const {
    return config.emptyLabel ? config.emptyLabel() : QCoreApplication::translate("ShortcutsListModel", "T_Shortcut", "Shortcut");
}

// The action identifier stays empty, which is what marks the slot as empty; the icon, text and
// colours only give it something to show.
ShortcutSlot ShortcutsListModel::makeEmptySlot() const {
    ShortcutSlot slot;
    slot.iconPath = config.emptyIconPath;
    slot.iconText = emptyLabel();
    slot.borderColor = config.emptyBorderColor;
    slot.textColor = config.emptyTextColor;
    return slot;
}

// Writes straight into the entries without notifying views, so it runs in the constructor or
// inside a model reset. If two definitions share a default slot, the later one wins.
void ShortcutsListModel::applyDefaults() {
    for (const ShortcutDefinition& definition : config.definitions) {
        // Also skips definitions without a default slot, as their -1 is out of range.
        if (!inRange(definition.defaultSlot)) continue;
        ShortcutSlot& slot = entries[static_cast<std::size_t>(definition.defaultSlot)];
        slot.name = definition.name;
        slot.iconPath = definition.iconPath;
        slot.iconText = labelOf(definition.label);
        slot.actionId = definition.actionId;
        slot.actionPayload = definition.actionPayload;
        slot.borderColor = definition.borderColor;
        slot.textColor = definition.textColor;
        slot.pinned = definition.pinned;
        slot.removable = definition.removable;
    }
}

// The list is flat, so a valid parent, meaning an actual row, has no children.
int ShortcutsListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : slotCount(); }

QVariant ShortcutsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !inRange(index.row())) return {};
    const ShortcutSlot& slot = slotAt(index.row());
    switch (role) {
    case NameRole: return slot.name;
    case IconPathRole: return slot.iconPath;
    case IconTextRole: return slot.iconText;
    case ActionIdRole: return slot.actionId;
    case ActionPayloadRole: return slot.actionPayload;
    case BorderColorRole: return slot.borderColor;
    case TextColorRole: return slot.textColor;
    case PinnedRole: return slot.pinned;
    case RemovableRole: return slot.removable;
    // Integer division gives the page: with 8 slots per page, row 7 is on page 0 and row 10 on
    // page 1.
    case PageIndexRole: return index.row() / perPage;
    default: return {};
    }
}

QHash<int, QByteArray> ShortcutsListModel::roleNames() const {
    return {{NameRole, "name"},
            {IconPathRole, "iconPath"},
            {IconTextRole, "iconText"},
            {ActionIdRole, "actionId"},
            {ActionPayloadRole, "actionPayload"},
            {BorderColorRole, "borderColor"},
            {TextColorRole, "textColor"},
            {PinnedRole, "pinned"},
            {RemovableRole, "removable"},
            {PageIndexRole, "pageIndex"}};
}

// Builds the map from roleNames() and data(), so a role added to both appears here too. An index
// out of range gives an empty map.
QVariantMap ShortcutsListModel::entryAt(int slotIndex) const {
    if (!inRange(slotIndex)) return {};
    QVariantMap entry;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        entry.insert(QString::fromLatin1(it.value()), data(index(slotIndex), it.key()));
    return entry;
}

// The pinned check looks at the slot being replaced, not at the new content.
bool ShortcutsListModel::setSlot(int index, const ShortcutSlot& slot) {
    if (!inRange(index) || slotAt(index).pinned) return false;
    entries[static_cast<std::size_t>(index)] = slot;
    // No roles are listed, which tells views that all of them may have changed. The parameter
    // hides the index() method, hence this->.
    emit dataChanged(this->index(index), this->index(index));
    return true;
}

bool ShortcutsListModel::clearSlot(int index) { return inRange(index) && !slotAt(index).pinned && setSlot(index, makeEmptySlot()); }

// Starts over from the defaults, so a placement absent from stored does not survive.
void ShortcutsListModel::applyStored(const std::vector<ShortcutSlot>& stored) {
    beginResetModel();
    // Assigning the current size keeps the number of slots whatever the length of stored; surplus
    // stored entries are ignored and missing ones leave the defaults.
    entries.assign(entries.size(), makeEmptySlot());
    applyDefaults();
    for (std::size_t index = 0; index < entries.size() && index < stored.size(); ++index) {
        // A stored entry without an action counts as absent. If slot 3 has a default and stored[3]
        // is empty, the default stays.
        if (!entries[index].pinned && !stored[index].actionId.isEmpty()) entries[index] = stored[index];
    }
    endResetModel();
}

// Refreshes the texts that come from the configuration: pinned labels and the empty label. Other
// filled slots keep the text they hold.
void ShortcutsListModel::onLanguageChanged() {
    for (const ShortcutDefinition& definition : config.definitions) {
        if (definition.pinned && inRange(definition.defaultSlot))
            entries[static_cast<std::size_t>(definition.defaultSlot)].iconText = labelOf(definition.label);
    }
    const QString empty = emptyLabel();
    for (ShortcutSlot& slot : entries) {
        if (slot.isEmpty()) slot.iconText = empty;
    }
    // One signal spans the first to the last row, since the texts may have changed anywhere.
    if (!entries.empty()) emit dataChanged(index(0), index(slotCount() - 1));
}

}  // namespace korvane::frontend::shortcuts
