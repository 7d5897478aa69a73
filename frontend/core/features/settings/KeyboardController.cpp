/*
 * Keeps three places in agreement: the list shown to the user, the layout code in the backend's
 * settings and the layout active in the system service. A user's choice goes to the system first,
 * is stored only if the system took it, and is then read back through fetchBackendData. That read
 * treats the stored code as the authority and sets the system to it where the two differ. A row
 * number means the same layout in the code list and in the model, so both have to keep the same
 * order.
 */
#include "frontend/core/features/settings/KeyboardController.h"

#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

using korvane::logging::logWarning;
using proto::korvane::ds::status::RequestStatus;
namespace common = proto::korvane::ds::common;

// The position is the contract: row 0 is "us", 1 is "de" and 2 is "fr", and onLanguageChanged must
// append its labels in this order. A code added here without a label there would shift or lose a
// row. The list is built on the first call and lives until the program ends, so the reference
// stays valid.
const QStringList& KeyboardController::layoutCodes() {
    static const QStringList codes{QStringLiteral("us"), QStringLiteral("de"), QStringLiteral("fr")};
    return codes;
}

// The labels are filled in before any backend read, so the model has rows even if that read fails
// or is left for later. The model is a child of this object and is deleted with it.
KeyboardController::KeyboardController(QObject* parent, UserMangementController* userManagement,
                                       std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                       std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                                       std::shared_ptr<korvane::clients::ISystemServiceClient> systemClient,
                                       FirstRead firstRead)
    : BaseController(QStringLiteral("KeyboardController"), parent, std::move(auditTrailClient)),
      userManagement(userManagement),
      settingsClient(std::move(settingsClient)),
      systemClient(std::move(systemClient)),
      model(new GenericListModel(this)) {
    onLanguageChanged();
    if (firstRead == FirstRead::InConstructor) fetchBackendData(false);
}

// Changes the property alone; the system and the store are written by updateKeyboardLayout. The
// early return keeps an equal value from emitting and so from re-running bindings.
void KeyboardController::setKeyboardLayout(const QString& new_keyboard_layout) {
    if (new_keyboard_layout == m_keyboardLayout) return;
    m_keyboardLayout = new_keyboard_layout;
    emit keyboardLayoutChanged();
}

void KeyboardController::onLanguageChanged() {
    // The labels are translated at the moment of the call, so the list is built anew for each
    // language; without the clear the old labels would stay in front of the new ones.
    layoutList.clear();
    layoutList.append(QStringLiteral("us"), tr("T_English_key", "English"));
    layoutList.append(QStringLiteral("de"), tr("T_German_key", "German"));
    layoutList.append(QStringLiteral("fr"), tr("T_French_key", "French"));
    model->setList(layoutList.list());
    if (model->selectedIndex() == -1) model->setSelectedIndex(defaultLayoutIndex);
}

// The argument is not used: every call asks the backend. Both reads must succeed before anything
// but the labels changes. A null client leaves its reply at the protobuf default, where
// successfull is false, and so ends like a failed read.
bool KeyboardController::fetchBackendData(bool) {
    onLanguageChanged();
    proto::korvane::ds::appsettings::KeyboardLayoutSettingsResponse stored;
    if (settingsClient) settingsClient->GetKeyboardLayoutSettings(&stored);
    if (!stored.status().successfull()) return false;
    common::GenericStrDataResponse active;
    if (systemClient) systemClient->GetSystemKeyboardLayout(&active);
    if (!active.status().successfull()) return false;
    const QString storedCode = QString::fromStdString(stored.keyboardlayoutsettings().keyboard_layout());
    // Only an offered code reaches the display server; another one (the factory "en") is no
    // layout of it and leaves the system's layout as it is.
    if (layoutCodes().contains(storedCode) && active.data() != stored.keyboardlayoutsettings().keyboard_layout()) {
        common::GenericStrDataRequest request;
        request.set_data(storedCode.toStdString());
        RequestStatus ignored;
        // No null test is needed here, as without a client the status of active would have ended
        // the method above.
        systemClient->SetSystemKeyboardLayout(request, &ignored);
    } else if (!layoutCodes().contains(storedCode)) {
        logWarning() << "KeyboardController: stored layout " << storedCode.toStdString()
                     << " is not offered; the system keeps its layout";
    }
    // The property takes the stored code even if it is not offered: with "en" keyboardLayout
    // becomes "en", while the index looked up below is -1.
    setKeyboardLayout(storedCode);
    // An unknown code (-1) leaves the selection where it is.
    model->setSelectedIndex(static_cast<int>(layoutCodes().indexOf(storedCode)));
    setIsBackendDataFetched(true);
    return true;
}

QVariantMap KeyboardController::updateKeyboardLayout(int keyboardLayoutSelectedIndex) {
    if (keyboardLayoutSelectedIndex < 0 || keyboardLayoutSelectedIndex >= layoutCodes().size())
        return {{QStringLiteral("status"), false}};
    const QString code = layoutCodes().at(keyboardLayoutSelectedIndex);
    common::GenericStrDataRequest request;
    request.set_data(code.toStdString());
    RequestStatus systemStatus;
    // Without a system client systemStatus stays unsuccessful, so nothing is stored and the result
    // is false.
    if (systemClient) systemClient->SetSystemKeyboardLayout(request, &systemStatus);
    RequestStatus storeStatus;
    if (systemStatus.successfull()) {
        // The stored record is read first and only its layout and user are replaced, so its other
        // fields go back as they came.
        proto::korvane::ds::appsettings::KeyboardLayoutSettingsResponse stored;
        if (settingsClient) settingsClient->GetKeyboardLayoutSettings(&stored);
        proto::korvane::ds::appsettings::KeyboardLayoutSettings record = stored.keyboardlayoutsettings();
        record.set_keyboard_layout(code.toStdString());
        record.mutable_header()->set_createdbyuseruuid(
            userManagement ? userManagement->currentUserUuid().toStdString() : std::string());
        if (settingsClient) settingsClient->UpdateKeyboardLayoutSettings(record, &storeStatus);
    }
    const QVariantMap result{{QStringLiteral("status"), systemStatus.successfull() && storeStatus.successfull()}};
    // Brings the property and selection up to date, and also reverts a half-done change: if the
    // system took "de" but the store refused it, this read finds "us" stored and "de" active and
    // sets the system to "us" again. The result was fixed before, so it reports the update and not
    // this read.
    fetchBackendData(false);
    return result;
}
