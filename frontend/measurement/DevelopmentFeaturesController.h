#pragma once

#include "utils/Platform.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class MeasurementServiceClient;
namespace korvane {
class SystemdServiceHandler;
}

// The service menu's operations on the device: restarts, power, resets, the backend's address of
// the sensor manager, firewall ports, the storage-box protocols and the SMB share password, and
// the service mode (the end-test REST server switched on by a one-time password).
class DevelopmentFeaturesController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString sensorManagerIpAddress READ sensorManagerIpAddress NOTIFY sensorManagerIpAddressChanged)
    Q_PROPERTY(bool mtpEnabled READ mtpEnabled NOTIFY storageBoxProtocolsChanged)
    Q_PROPERTY(bool smbEnabled READ smbEnabled NOTIFY storageBoxProtocolsChanged)
    Q_PROPERTY(bool service_mode_enabled READ serviceModeEnabled NOTIFY service_mode_enabledChanged)
    Q_PROPERTY(QString service_mode_reference_code READ serviceModeReferenceCode NOTIFY
                   service_mode_reference_codeChanged)
    Q_PROPERTY(bool service_mode_session_available READ serviceModeSessionAvailable NOTIFY service_mode_sessionChanged)
    Q_PROPERTY(QString service_mode_user READ serviceModeUser NOTIFY service_mode_sessionChanged)
    Q_PROPERTY(QString service_mode_password READ serviceModePassword NOTIFY service_mode_sessionChanged)
    Q_PROPERTY(QStringList service_mode_urls READ serviceModeUrls NOTIFY service_mode_sessionChanged)

public:
    // Whether the acting user holds a permission; empty means nobody does.
    using PermissionCheck = std::function<bool(const QString&)>;

    static const QString kResetPermission;  // "Service - Reset"
    static const QString kPlaceholderReferenceCode;

    // The settings file is "local-settings" in the product's local configuration directory.
    DevelopmentFeaturesController(QObject* parent, korvane::utils::Platform platform, PermissionCheck checkPermission);
    // With the settings file given (tests).
    DevelopmentFeaturesController(QObject* parent, korvane::utils::Platform platform, PermissionCheck checkPermission,
                                  QString settingsFile);
    ~DevelopmentFeaturesController() override;

    void setDeviceSerialNumber(const QString& serial) { serialNumber = serial; }

    QString sensorManagerIpAddress() const { return ipAddress; }
    bool mtpEnabled() const;
    bool smbEnabled() const;
    bool serviceModeEnabled();
    QString serviceModeReferenceCode() const { return referenceCode; }
    bool serviceModeSessionAvailable() const { return !sessionUser.isEmpty(); }
    QString serviceModeUser() const { return sessionUser; }
    QString serviceModePassword() const { return sessionPassword; }
    QStringList serviceModeUrls() const { return sessionUrls; }

    Q_INVOKABLE void restartSystemdServiceStack();
    Q_INVOKABLE void reboot();
    Q_INVOKABLE void shutdown();
    Q_INVOKABLE void resetDatabase();
    Q_INVOKABLE void resetFileSystemBasedConfig();
    Q_INVOKABLE void updateSensorManagerIpAddress(const QString& newIpAddress);
    Q_INVOKABLE bool fetchSensorManagerIpAddress();
    Q_INVOKABLE void firewallOpenPort(const QString& port);
    Q_INVOKABLE void setMtpEnabled(bool enabled);
    Q_INVOKABLE void setSmbEnabled(bool enabled);
    Q_INVOKABLE QString sharePassword();
    Q_INVOKABLE QString sharePasswordSource();
    Q_INVOKABLE bool setSharePassword(const QString& password);
    Q_INVOKABLE bool loadServiceModeReferenceCode();
    Q_INVOKABLE bool enableServiceMode(const QString& otp);
    Q_INVOKABLE void disableServiceMode();

    // The OTP as the checker takes it: blanks and hyphens removed, upper case; empty unless
    // twelve hexadecimal characters remain.
    static QString normalizedOtp(const QString& otp);
    // (user, password) of a session file's text; empty texts when it holds no session.
    static QPair<QString, QString> parseSessionFile(const QString& text);

signals:
    void sensorManagerIpAddressChanged();
    void storageBoxProtocolsChanged();
    void sharePasswordChanged();
    void service_mode_enabledChanged();
    void service_mode_reference_codeChanged();
    void service_mode_sessionChanged();

private:
    struct RunResult {
        bool ok = false;
        QByteArray output;
        QByteArray error;
    };
    RunResult runSudo(const QStringList& arguments) const;
    void runFixed(const QStringList& arguments) const;
    bool permitted() const;
    bool runSystemctl(const QString& unit, bool start);
    bool persistSetting(const QString& key, bool enabled);
    bool readSetting(const QString& key, bool fallback) const;
    QString showPasswordLine(const QString& prefix);
    bool readReferenceCode(bool createWhenMissing);
    bool createServiceModeReferenceCode();
    void setServiceModeEnabled(bool enabled);
    void setSessionPolling(bool on);
    void pollServiceModeSession();
    void setServiceModeSession(const QString& user, const QString& password, const QStringList& urls);
    QStringList serviceUrls() const;

    const korvane::utils::Platform platform;
    const PermissionCheck checkPermission;
    const QString settingsPath;
    QString ipAddress;
    QString serialNumber;
    QString referenceCode;
    bool modeEnabled = false;
    bool modeKnown = false;
    QTimer pollTimer;
    bool sessionSeen = false;
    QString sessionUser;
    QString sessionPassword;
    QStringList sessionUrls;
    std::unique_ptr<korvane::SystemdServiceHandler> endTestUnit;
    std::unique_ptr<MeasurementServiceClient> measurementClient;
};
