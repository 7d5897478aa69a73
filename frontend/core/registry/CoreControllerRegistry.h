/*
 * Declares the one object in which QML looks up the core controllers. Every property follows the
 * same pattern: a field that starts null, a getter, a setter that goes through assign(), and a
 * change signal that lets bindings pick up a controller set later. These parts have to be extended
 * together when a controller is added. The slots are typed as QObject*, so this header needs no
 * controller class, and QML finds a controller's own properties through its meta-object at run
 * time.
 */
#pragma once

#include <QObject>

// The core controllers as QML sees them (singleton "CoreControllers"): one slot per controller,
// none owned; the start-up fills them through the core module.
class CoreControllerRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* userManagement READ userManagement WRITE setUserManagement NOTIFY userManagementChanged)
    Q_PROPERTY(QObject* systemEvent READ systemEvent WRITE setSystemEvent NOTIFY systemEventChanged)
    Q_PROPERTY(QObject* auditTrail READ auditTrail WRITE setAuditTrail NOTIFY auditTrailChanged)
    Q_PROPERTY(QObject* language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QObject* dateTime READ dateTime WRITE setDateTime NOTIFY dateTimeChanged)
    Q_PROPERTY(QObject* service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(QObject* deviceReset READ deviceReset WRITE setDeviceReset NOTIFY deviceResetChanged)
    Q_PROPERTY(QObject* keyboard READ keyboard WRITE setKeyboard NOTIFY keyboardChanged)
    Q_PROPERTY(QObject* displaySettings READ displaySettings WRITE setDisplaySettings NOTIFY displaySettingsChanged)
    Q_PROPERTY(QObject* sessionManager READ sessionManager WRITE setSessionManager NOTIFY sessionManagerChanged)
    Q_PROPERTY(QObject* networkAdapter READ networkAdapter WRITE setNetworkAdapter NOTIFY networkAdapterChanged)
    Q_PROPERTY(QObject* dataTransfer READ dataTransfer WRITE setDataTransfer NOTIFY dataTransferChanged)
    Q_PROPERTY(QObject* usbDrive READ usbDrive WRITE setUsbDrive NOTIFY usbDriveChanged)
    Q_PROPERTY(QObject* storagePath READ storagePath WRITE setStoragePath NOTIFY storagePathChanged)
    Q_PROPERTY(QObject* textEdit READ textEdit WRITE setTextEdit NOTIFY textEditChanged)
    Q_PROPERTY(QObject* selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QObject* keyEmitter READ keyEmitter WRITE setKeyEmitter NOTIFY keyEmitterChanged)
    Q_PROPERTY(QObject* locationPicker READ locationPicker WRITE setLocationPicker NOTIFY locationPickerChanged)
    Q_PROPERTY(QObject* productManual READ productManual WRITE setProductManual NOTIFY productManualChanged)
    Q_PROPERTY(QObject* serviceSupportInfo READ serviceSupportInfo WRITE setServiceSupportInfo NOTIFY serviceSupportInfoChanged)
    Q_PROPERTY(QObject* printHeaderImport READ printHeaderImport WRITE setPrintHeaderImport NOTIFY printHeaderImportChanged)
    Q_PROPERTY(QObject* doubleConfirm READ doubleConfirm WRITE setDoubleConfirm NOTIFY doubleConfirmChanged)
    Q_PROPERTY(QObject* otpController READ otpController WRITE setOtpController NOTIFY otpControllerChanged)
    Q_PROPERTY(QObject* approveCriticalOperation READ approveCriticalOperation WRITE setApproveCriticalOperation NOTIFY approveCriticalOperationChanged)
    Q_PROPERTY(QObject* shortcuts READ shortcuts WRITE setShortcuts NOTIFY shortcutsChanged)

public:
    // The way to the single registry, for C++ code and for the QML singleton callback alike. Both
    // get the same object, so what the start-up sets is what QML reads.
    static CoreControllerRegistry* instance();

    // The getters return the stored pointer as it is, without passing on ownership. The result is
    // null until the slot is set, so a binding evaluated before the start-up has applied the
    // controllers has to cope with null.
    QObject* userManagement() const { return m_userManagement; }
    QObject* systemEvent() const { return m_systemEvent; }
    QObject* auditTrail() const { return m_auditTrail; }
    QObject* language() const { return m_language; }
    QObject* dateTime() const { return m_dateTime; }
    QObject* service() const { return m_service; }
    QObject* deviceReset() const { return m_deviceReset; }
    QObject* keyboard() const { return m_keyboard; }
    QObject* displaySettings() const { return m_displaySettings; }
    QObject* sessionManager() const { return m_sessionManager; }
    QObject* networkAdapter() const { return m_networkAdapter; }
    QObject* dataTransfer() const { return m_dataTransfer; }
    QObject* usbDrive() const { return m_usbDrive; }
    QObject* storagePath() const { return m_storagePath; }
    QObject* textEdit() const { return m_textEdit; }
    QObject* selection() const { return m_selection; }
    QObject* keyEmitter() const { return m_keyEmitter; }
    QObject* locationPicker() const { return m_locationPicker; }
    QObject* productManual() const { return m_productManual; }
    QObject* serviceSupportInfo() const { return m_serviceSupportInfo; }
    QObject* printHeaderImport() const { return m_printHeaderImport; }
    QObject* doubleConfirm() const { return m_doubleConfirm; }
    QObject* otpController() const { return m_otpController; }
    QObject* approveCriticalOperation() const { return m_approveCriticalOperation; }
    QObject* shortcuts() const { return m_shortcuts; }

    // The setters are also the WRITE side of the properties, so an assignment from QML takes the
    // same path as one from C++: an equal pointer is ignored, a different one is stored and
    // signalled.
    void setUserManagement(QObject* controller);
    void setSystemEvent(QObject* controller);
    void setAuditTrail(QObject* controller);
    void setLanguage(QObject* controller);
    void setDateTime(QObject* controller);
    void setService(QObject* controller);
    void setDeviceReset(QObject* controller);
    void setKeyboard(QObject* controller);
    void setDisplaySettings(QObject* controller);
    void setSessionManager(QObject* controller);
    void setNetworkAdapter(QObject* controller);
    void setDataTransfer(QObject* controller);
    void setUsbDrive(QObject* controller);
    void setStoragePath(QObject* controller);
    void setTextEdit(QObject* controller);
    void setSelection(QObject* controller);
    void setKeyEmitter(QObject* controller);
    void setLocationPicker(QObject* controller);
    void setProductManual(QObject* controller);
    void setServiceSupportInfo(QObject* controller);
    void setPrintHeaderImport(QObject* controller);
    void setDoubleConfirm(QObject* controller);
    void setOtpController(QObject* controller);
    void setApproveCriticalOperation(QObject* controller);
    // Null is accepted here as in the other setters; it empties the slot and notifies bindings.
    // That is the way to withdraw a controller before it is destroyed, because a raw pointer does
    // not turn null by itself.
    void setShortcuts(QObject* controller);

    // Logs which of the first fourteen slots are filled.
    Q_INVOKABLE void validateControllers() const;

signals:
    // The signals carry no value; a handler reads the new pointer through the getter, which
    // already returns it when the signal arrives. Without them a binding would keep the value it
    // read first, often null.
    void userManagementChanged();
    void systemEventChanged();
    void auditTrailChanged();
    void languageChanged();
    void dateTimeChanged();
    void serviceChanged();
    void deviceResetChanged();
    void keyboardChanged();
    void displaySettingsChanged();
    void sessionManagerChanged();
    void networkAdapterChanged();
    void dataTransferChanged();
    void usbDriveChanged();
    void storagePathChanged();
    void textEditChanged();
    void selectionChanged();
    void keyEmitterChanged();
    void locationPickerChanged();
    void productManualChanged();
    void serviceSupportInfoChanged();
    void printHeaderImportChanged();
    void doubleConfirmChanged();
    void otpControllerChanged();
    void approveCriticalOperationChanged();
    // Like all the change signals, this one has no parameters, because assign() takes them through
    // a single pointer type. A signal with an argument would not fit it.
    void shortcutsChanged();

private:
    // Private, so that instance() stays the only place that creates a registry. A second object
    // would have slots of its own that the QML singleton never shows.
    CoreControllerRegistry() = default;
    // Shared body of all the setters. It can take any slot by reference because every slot has the
    // same type, QObject*.
    void assign(QObject*& slot, QObject* controller, void (CoreControllerRegistry::*changed)());

    // The null initialisers are needed: the constructor is defaulted, and without them assign()
    // would compare against an indeterminate pointer and validateControllers() would test one. The
    // pointers are borrowed, so the registry has no destructor that deletes them.
    QObject* m_userManagement = nullptr;
    QObject* m_systemEvent = nullptr;
    QObject* m_auditTrail = nullptr;
    QObject* m_language = nullptr;
    QObject* m_dateTime = nullptr;
    QObject* m_service = nullptr;
    QObject* m_deviceReset = nullptr;
    QObject* m_keyboard = nullptr;
    QObject* m_displaySettings = nullptr;
    QObject* m_sessionManager = nullptr;
    QObject* m_networkAdapter = nullptr;
    QObject* m_dataTransfer = nullptr;
    QObject* m_usbDrive = nullptr;
    QObject* m_storagePath = nullptr;
    // This field and those after it are left out of the validateControllers() log. To have one
    // reported, add a row to the table in that method.
    QObject* m_textEdit = nullptr;
    QObject* m_selection = nullptr;
    QObject* m_keyEmitter = nullptr;
    QObject* m_locationPicker = nullptr;
    QObject* m_productManual = nullptr;
    QObject* m_serviceSupportInfo = nullptr;
    QObject* m_printHeaderImport = nullptr;
    QObject* m_doubleConfirm = nullptr;
    QObject* m_otpController = nullptr;
    QObject* m_approveCriticalOperation = nullptr;
    QObject* m_shortcuts = nullptr;
};
