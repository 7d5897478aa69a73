#pragma once

#include "frontend/core/services/BaseController.h"

#include <QStringList>

#include "korvane_datastructures_status.pb.h"
#include "korvane_datastructures_usermanagement_ng.pb.h"

#include <memory>

namespace korvane::clients {
class IUsermanagementServiceClient;
}

namespace korvane::frontend {

// A second user's approval of a critical operation: the backend checks the typed credentials,
// the approver's standing and a required permission; here the approver is checked to be none
// of the excluded users. GUI thread, but for the submission's calls, which run on Qt's global
// pool while isProcessing is true.
class ApproveCriticalOperationController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(QString operationName READ operationName NOTIFY operationNameChanged)
    Q_PROPERTY(QString operationDescription READ operationDescription NOTIFY operationDescriptionChanged)
    Q_PROPERTY(int currentLevel READ currentLevel NOTIFY currentLevelChanged)
    Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY isProcessingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)

public:
    ApproveCriticalOperationController(QObject* parent,
                                       std::shared_ptr<korvane::clients::IUsermanagementServiceClient> client);

    QString operationName() const { return m_operationName; }
    QString operationDescription() const { return m_operationDescription; }
    int currentLevel() const { return m_currentLevel; }
    bool isProcessing() const { return m_isProcessing; }
    QString errorMessage() const { return m_errorMessage; }
    QString username() const { return m_username; }
    void setUsername(const QString& text);
    QString password() const { return m_password; }
    void setPassword(const QString& text);

    Q_INVOKABLE void configure(const QString& operationName, const QString& operationDescription, int approvalLevel,
                               const QStringList& restrictedUserUuids, const QStringList& requiredAuthorities);
    Q_INVOKABLE void configure(const QString& operationName, const QString& operationDescription, int approvalLevel,
                               const QStringList& restrictedUserUuids);
    Q_INVOKABLE void submitApproval();
    Q_INVOKABLE void reset();

signals:
    void operationNameChanged();
    void operationDescriptionChanged();
    void currentLevelChanged();
    void isProcessingChanged();
    void errorMessageChanged();
    void usernameChanged();
    void passwordChanged();
    void approvalValidated(QString approverUuid, QString approverName, int approvalLevel, QString username,
                           QString password);
    void approvalFailed(QString errorMessage);

private:
    void setOperationName(const QString& text);
    void setOperationDescription(const QString& text);
    void setCurrentLevel(int level);
    void setIsProcessing(bool on);
    void setErrorText(const QString& text);
    void fail(const QString& text);
    // What the backend said of the typed approver.
    struct Verdict {
        bool valid = false;
        QString error;
        QString approverUuid;
        QString approverName;
    };
    proto::korvane::ds::usermanagement::ApproverCredentials approverRequest() const;
    // The backend's calls of one submission, on a worker; the client serialises its own calls.
    static Verdict validateCredentials(korvane::clients::IUsermanagementServiceClient& client,
                                       const proto::korvane::ds::usermanagement::ApproverCredentials& request);
    void finishApproval(const Verdict& verdict);
    static QString refusalText(bool reached, const proto::korvane::ds::status::RequestStatus& reply);
    bool checkUserEligibility(const QString& approverUuid) const;

    std::shared_ptr<korvane::clients::IUsermanagementServiceClient> client;
    QString m_operationName;
    QString m_operationDescription;
    int m_currentLevel = 1;
    QStringList restrictedUuids;
    QStringList requiredAuthorities;
    bool m_isProcessing = false;
    QString m_errorMessage;
    QString m_username;
    QString m_password;
    // Counts configure and reset, so that a late answer never lands on another approval.
    quint64 generation = 0;
};

}  // namespace korvane::frontend
