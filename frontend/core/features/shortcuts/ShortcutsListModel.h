/*
 * Describes which shortcuts exist, how the pager is laid out and what each slot currently holds,
 * and exposes the slots as a Qt list model. Definitions and configuration are input given once at
 * construction; slots are the changing state derived from them, from edits and from stored data.
 * Reads may come through roles, through a map for one slot or directly by reference.
 */
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace korvane::frontend::shortcuts {

// One kind of shortcut a product offers.
struct ShortcutDefinition {
    QString actionId;
    QString name;
    // A function instead of a string, so the text can be fetched again after a language change; it
    // may be unset, which gives an empty text.
    std::function<QString()> label;
    QString iconPath;
    QString actionPayload;
    QString pickerSource;
    QString borderColor;
    QString textColor;
    // Position over all pages, counted from 0; -1 means the definition fills no slot by itself.
    int defaultSlot = -1;
    // Takes effect through defaultSlot: the slot filled there then refuses edits and stored data.
    bool pinned = false;
    bool addable = false;
    bool removable = false;
    // Allows one slot per pair of actionId and payload, so the same action may still be added with
    // different payloads.
    bool unique = false;
};

struct ShortcutsConfig {
    // The model raises a page count or page size below 1 to 1, so it has at least one slot.
    int pageCount = 0;
    int slotsPerPage = 0;
    QString settingKey;
    QString editPermission;
    QString emptyIconPath;
    QString emptyBorderColor;
    QString emptyTextColor;
    // When unset, the model uses its own translated text.
    std::function<QString()> emptyLabel;
    std::vector<ShortcutDefinition> definitions;
};

// One slot of the pager; empty while its action identifier is empty.
struct ShortcutSlot {
    QString name, iconPath, iconText, actionId, actionPayload, borderColor, textColor;
    bool pinned = false;
    bool removable = false;
    bool isEmpty() const { return actionId.isEmpty(); }
};

// Every slot of every page, numbered page × entries per page + position.
class ShortcutsListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(int slotsPerPage READ slotsPerPage CONSTANT)

public:
    enum Roles {
        // Custom roles start above Qt::UserRole to keep clear of the roles Qt defines itself.
        NameRole = Qt::UserRole + 1,
        IconPathRole,
        IconTextRole,
        ActionIdRole,
        ActionPayloadRole,
        BorderColorRole,
        TextColorRole,
        PinnedRole,
        RemovableRole,
        PageIndexRole
    };

    ShortcutsListModel(ShortcutsConfig config, QObject* parent = nullptr);

    int pageCount() const { return pages; }
    int slotsPerPage() const { return perPage; }
    int slotCount() const { return static_cast<int>(entries.size()); }
    // at() throws std::out_of_range for a bad index, including a negative one, which the cast
    // turns into a huge number. The reference shows later changes to the slot, so copy it to keep
    // an old state.
    const ShortcutSlot& slotAt(int index) const { return entries.at(static_cast<std::size_t>(index)); }
    const std::vector<ShortcutSlot>& allSlots() const { return entries; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariantMap entryAt(int slotIndex) const;

    ShortcutSlot makeEmptySlot() const;
    // Both this and clearSlot() return false, changing nothing, for a pinned slot or an index out
    // of range.
    bool setSlot(int index, const ShortcutSlot& slot);
    bool clearSlot(int index);
    // Defaults first, then every non-pinned slot a stored record fills.
    void applyStored(const std::vector<ShortcutSlot>& stored);

public slots:
    void onLanguageChanged();

private:
    QString emptyLabel() const;
    void applyDefaults();
    bool inRange(int index) const { return index >= 0 && index < slotCount(); }

    // Declared before pages and perPage because their initialisers read it.
    ShortcutsConfig config;
    int pages;
    int perPage;
    std::vector<ShortcutSlot> entries;
};

}  // namespace korvane::frontend::shortcuts
