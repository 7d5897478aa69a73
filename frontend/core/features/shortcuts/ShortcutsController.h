/*
 * Offers the shortcut slots to QML: a model to show them, calls to add, remove and load them, and
 * the configured limits as constant properties. The controller keeps its own copy of the
 * configuration for looking up definitions, while the slots themselves live in the model it
 * creates. Edits report their outcome as numbers from one enum.
 */
#pragma once

#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "frontend/core/features/shortcuts/ShortcutsListModel.h"
#include "frontend/core/services/BaseController.h"

#include <QVariantList>

#include <memory>

namespace korvane::frontend::shortcuts {

// The home-screen shortcut slots and their placements, kept as one generic setting record.
class ShortcutsController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(QObject* model READ model CONSTANT)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(int slotsPerPage READ slotsPerPage CONSTANT)
    Q_PROPERTY(QString editPermission READ editPermission CONSTANT)

public:
    // Shared by addShortcut() and removeShortcut(). AddRpcFailure covers a failed load as well as
    // a failed save, and in both cases the edit has not taken effect.
    enum AddResult { AddSuccess = 0, AddInvalidArguments = 1, AddSlotPinned = 2, AddDuplicate = 3, AddRpcFailure = 4 };
    Q_ENUM(AddResult)

    ShortcutsController(std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                        ShortcutsConfig config, QObject* parent = nullptr);

    QObject* model() const { return slotsModel; }
    ShortcutsListModel* listModel() const { return slotsModel; }
    int pageCount() const { return config.pageCount; }
    int slotsPerPage() const { return config.slotsPerPage; }
    QString editPermission() const { return config.editPermission; }

    // The stored-record text of the current slots.
    QString storedText() const;

    Q_INVOKABLE QVariantList addableShortcuts() const;
    // An empty iconPath falls back to the definition's icon; an empty label has no fallback and
    // leaves the slot without text.
    Q_INVOKABLE int addShortcut(int slotIndex, const QString& actionId, const QString& payload,
                                const QString& label = QString(), const QString& iconPath = QString());
    Q_INVOKABLE int removeShortcut(int slotIndex);
    Q_INVOKABLE bool fetchBackendData(bool force = false) override;

public slots:
    void removeShortcutsForPayload(const QString& actionId, const QString& payload);
    void onLanguageChanged() override;

private:
    bool ensureLoaded();
    bool persist();
    const ShortcutDefinition* findAddableDefinition(const QString& actionId) const;

    // May be null, in which case nothing is loaded or saved.
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient;
    // Must stay declared before slotsModel: members are initialised in declaration order, and the
    // model is built from this one.
    ShortcutsConfig config;
    // Owned through Qt's parent relation, since the controller passes itself as parent.
    ShortcutsListModel* slotsModel;
};

}  // namespace korvane::frontend::shortcuts
