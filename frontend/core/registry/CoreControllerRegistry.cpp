/*
 * Keeps the pointers through which QML reaches the core controllers. Each setter names its slot
 * and its change signal and leaves the rest to assign(), so comparison, store and notification
 * happen in one place and in one order. Slots start out null, and validateControllers() logs the
 * state of a fixed part of them. Nothing here locks, so setters and QML reads belong on the same
 * thread.
 */
#include "frontend/core/registry/CoreControllerRegistry.h"

#include "logging/Logger.h"

#include <utility>

CoreControllerRegistry* CoreControllerRegistry::instance() {
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends, even while other static objects are being destroyed.
    static CoreControllerRegistry* registry = new CoreControllerRegistry;
    return registry;
}

// The slot comes in as a reference to the member, so the write reaches the registry itself. The
// signal comes in as a member function pointer, which works because Qt signals are ordinary member
// functions.
void CoreControllerRegistry::assign(QObject*& slot, QObject* controller, void (CoreControllerRegistry::*changed)()) {
    // With a null slot, setting controller A emits the signal, setting A again does nothing, and
    // setting null emits it once more. Null over null is silent too.
    if (slot == controller) {
        return;
    }
    // Stored before the signal goes out, because bindings read the property again while the signal
    // is being handled and must find the new pointer.
    slot = controller;
    // The inner parentheses are required: a call binds tighter than ->*.
    emit(this->*changed)();
}

// Slot and signal have to belong together; a mismatch would still compile, as all slots and all
// signals here share one type. The old controller is not deleted, only replaced.
void CoreControllerRegistry::setUserManagement(QObject* controller) {
    assign(m_userManagement, controller, &CoreControllerRegistry::userManagementChanged);
}

void CoreControllerRegistry::setSystemEvent(QObject* controller) {
    assign(m_systemEvent, controller, &CoreControllerRegistry::systemEventChanged);
}

void CoreControllerRegistry::setAuditTrail(QObject* controller) {
    assign(m_auditTrail, controller, &CoreControllerRegistry::auditTrailChanged);
}

void CoreControllerRegistry::setLanguage(QObject* controller) {
    assign(m_language, controller, &CoreControllerRegistry::languageChanged);
}

void CoreControllerRegistry::setDateTime(QObject* controller) {
    assign(m_dateTime, controller, &CoreControllerRegistry::dateTimeChanged);
}

void CoreControllerRegistry::setService(QObject* controller) {
    assign(m_service, controller, &CoreControllerRegistry::serviceChanged);
}

void CoreControllerRegistry::setDeviceReset(QObject* controller) {
    assign(m_deviceReset, controller, &CoreControllerRegistry::deviceResetChanged);
}

void CoreControllerRegistry::setKeyboard(QObject* controller) {
    assign(m_keyboard, controller, &CoreControllerRegistry::keyboardChanged);
}

void CoreControllerRegistry::setDisplaySettings(QObject* controller) {
    assign(m_displaySettings, controller, &CoreControllerRegistry::displaySettingsChanged);
}

void CoreControllerRegistry::setSessionManager(QObject* controller) {
    assign(m_sessionManager, controller, &CoreControllerRegistry::sessionManagerChanged);
}

void CoreControllerRegistry::setNetworkAdapter(QObject* controller) {
    assign(m_networkAdapter, controller, &CoreControllerRegistry::networkAdapterChanged);
}

void CoreControllerRegistry::setDataTransfer(QObject* controller) {
    assign(m_dataTransfer, controller, &CoreControllerRegistry::dataTransferChanged);
}

void CoreControllerRegistry::setUsbDrive(QObject* controller) {
    assign(m_usbDrive, controller, &CoreControllerRegistry::usbDriveChanged);
}

void CoreControllerRegistry::setStoragePath(QObject* controller) {
    assign(m_storagePath, controller, &CoreControllerRegistry::storagePathChanged);
}

void CoreControllerRegistry::setTextEdit(QObject* controller) {
    assign(m_textEdit, controller, &CoreControllerRegistry::textEditChanged);
}

void CoreControllerRegistry::setSelection(QObject* controller) {
    assign(m_selection, controller, &CoreControllerRegistry::selectionChanged);
}

void CoreControllerRegistry::setKeyEmitter(QObject* controller) {
    assign(m_keyEmitter, controller, &CoreControllerRegistry::keyEmitterChanged);
}

void CoreControllerRegistry::setLocationPicker(QObject* controller) {
    assign(m_locationPicker, controller, &CoreControllerRegistry::locationPickerChanged);
}

void CoreControllerRegistry::setProductManual(QObject* controller) {
    assign(m_productManual, controller, &CoreControllerRegistry::productManualChanged);
}

void CoreControllerRegistry::setServiceSupportInfo(QObject* controller) {
    assign(m_serviceSupportInfo, controller, &CoreControllerRegistry::serviceSupportInfoChanged);
}

void CoreControllerRegistry::setPrintHeaderImport(QObject* controller) {
    assign(m_printHeaderImport, controller, &CoreControllerRegistry::printHeaderImportChanged);
}

void CoreControllerRegistry::setDoubleConfirm(QObject* controller) {
    assign(m_doubleConfirm, controller, &CoreControllerRegistry::doubleConfirmChanged);
}

void CoreControllerRegistry::setOtpController(QObject* controller) {
    assign(m_otpController, controller, &CoreControllerRegistry::otpControllerChanged);
}

void CoreControllerRegistry::setApproveCriticalOperation(QObject* controller) {
    assign(m_approveCriticalOperation, controller, &CoreControllerRegistry::approveCriticalOperationChanged);
}

void CoreControllerRegistry::setShortcuts(QObject* controller) {
    assign(m_shortcuts, controller, &CoreControllerRegistry::shortcutsChanged);
}

void CoreControllerRegistry::validateControllers() const {
    // A fixed table of names and current pointers, logged in this order. A slot without a row here
    // is not reported, and the names are plain text that has to be kept in step with the
    // properties by hand.
    const std::pair<const char*, QObject*> reported[] = {
        {"userManagement", m_userManagement},
        {"systemEvent", m_systemEvent},
        {"auditTrail", m_auditTrail},
        {"language", m_language},
        {"dateTime", m_dateTime},
        {"service", m_service},
        {"deviceReset", m_deviceReset},
        {"keyboard", m_keyboard},
        {"displaySettings", m_displaySettings},
        {"sessionManager", m_sessionManager},
        {"networkAdapter", m_networkAdapter},
        {"dataTransfer", m_dataTransfer},
        {"usbDrive", m_usbDrive},
        {"storagePath", m_storagePath},
    };
    korvane::logging::logInformation() << "=== Core Controller Registry Validation ===";
    for (const auto& [name, controller] : reported) {
        if (controller) {
            // The cast passes a plain address to the log, enough to tell which object fills the
            // slot.
            korvane::logging::logInformation() << "  [OK] " << name << ":" << static_cast<const void*>(controller);
        } else {
            // Only a warning: the slot stays null and the loop goes on, so one run lists all the
            // gaps in the table.
            korvane::logging::logWarning() << "  [MISSING] " << name;
        }
    }
    korvane::logging::logInformation() << "==========================================";
}
