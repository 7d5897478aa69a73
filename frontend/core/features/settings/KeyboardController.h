/*
 * Declares the object through which QML lists the keyboard layouts, sees the current code and
 * picks another by row. Assigning the property changes only the value held here, whereas
 * updateKeyboardLayout is the way to the system and the store.
 */
#pragma once

#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "backend/clients/ISystemServiceClient.h"
#include "frontend/core/models/GenericListModel.h"
#include "frontend/core/models/IdValueList.h"
#include "frontend/core/services/BaseController.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

class UserMangementController;

// The external keyboard's layout: stored in the backend, active in the system service, kept in step.
class KeyboardController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(QString keyboardLayout READ keyboardLayout WRITE setKeyboardLayout NOTIFY keyboardLayoutChanged)
    Q_PROPERTY(GenericListModel* keyboardLayoutModel READ keyboardLayoutModel CONSTANT)

public:
    static const QStringList& layoutCodes();

    // Whether the constructor reads the stored layout or leaves it to a later fetchBackendData
    // (the list offers its first layout until then).
    enum class FirstRead { InConstructor, Later };

    // The raw userManagement pointer is used when a choice is stored, to name the user, and must
    // stay valid until then; null gives an empty user id. Either client may be null, in which case
    // reads and updates report failure.
    KeyboardController(QObject* parent, UserMangementController* userManagement,
                       std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                       std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                       std::shared_ptr<korvane::clients::ISystemServiceClient> systemClient,
                       FirstRead firstRead = FirstRead::InConstructor);

    QString keyboardLayout() const { return m_keyboardLayout; }
    GenericListModel* keyboardLayoutModel() const { return model; }

    // The implementation ignores force, so even the default of false asks the backend again.
    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE QVariantMap updateKeyboardLayout(int keyboardLayoutSelectedIndex);

public slots:
    void setKeyboardLayout(const QString& new_keyboard_layout);
    void onLanguageChanged() override;

signals:
    void keyboardLayoutChanged();

private:
    // Row of "us" in layoutCodes, selected while the model reports no selection.
    static constexpr int defaultLayoutIndex = 0;
    UserMangementController* userManagement;
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient;
    std::shared_ptr<korvane::clients::ISystemServiceClient> systemClient;
    IdValueList layoutList;
    GenericListModel* model;
    // Empty until a fetch has succeeded or a value is assigned, even though the model already has
    // a row selected.
    QString m_keyboardLayout;
};
