#pragma once

#include "utils/Platform.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class UserMangementController;
namespace korvane::clients {
class IApplicationSettingsServiceClient;
}

// The login support's one-time code: the reference code shown on the screen, new ones made and
// one-time passwords checked by the platform's scripts (through sudo, at most 30 s each).
class OtpController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString current_challenge_code READ currentChallengeCode WRITE setCurrentChallengeCode NOTIFY
                   current_challenge_codeChanged)

public:
    OtpController(const QString& applicationName, const QString& deviceSerialNumber, QObject* parent,
                  korvane::utils::Platform platform = currentPlatform());

    // The running process, its fixed paths below KORVANE_ROOT.
    static korvane::utils::Platform currentPlatform();

    // Blanks and "-" removed, upper case; empty unless the result is 12 of [A-Z0-9].
    static QString cleanOtp(const QString& input);

    QString currentChallengeCode() const { return m_currentChallengeCode; }
    void setCurrentChallengeCode(const QString& code);

    Q_INVOKABLE bool validateOTP(QString otp);
    Q_INVOKABLE bool generateNewChallengeCode();
    // Switches user management off through the backend, which checks the code itself; true when
    // user management reads off afterwards.
    Q_INVOKABLE bool disableUserManagementWithServiceCode(QString otp);

    // The OTP for a reference code; for the maker's tools, not for the views.
    QString generateOTP(QString challenge_code, QString device_id);

    // The backend and the user management that the login support switches off.
    void setUserManagementAccess(std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settings,
                                 UserMangementController* userManagement);
    // How long a script may run (30000 ms).
    void setScriptTimeoutMs(int milliseconds) { scriptTimeoutMs = milliseconds; }

signals:
    void current_challenge_codeChanged(QString current_challenge_code);
    void otpValidated();

private:
    struct ScriptResult {
        bool finished = false;  // ran to its end within the time, normal exit
        int exitCode = -1;
        QString errorText;
        QString output;
    };
    ScriptResult runScript(const QString& script, const QStringList& arguments) const;
    bool loadChallengeCode();
    bool challengeFileExists() const;
    QString challengeFilePath() const;
    QString keyFilePath() const;
    QString rooted(const char* path) const;
    void log(int level, const QString& text) const;

    QString m_currentChallengeCode;
    QString applicationName;
    QString deviceSerialNumber;
    korvane::utils::Platform platform;
    int scriptTimeoutMs = 30000;
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient;
    UserMangementController* userManagement = nullptr;
};
