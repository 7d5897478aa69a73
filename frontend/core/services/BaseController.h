#pragma once

#include "korvane_datastructures_audittrail.pb.h"
#include "korvane_datastructures_common.pb.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <map>
#include <memory>
#include <mutex>
#include <string>

class IAuditTrailManagementServiceClient;

namespace korvane::frontend {

// The base of the interface's controllers: an error state QML shows and clears, the backend
// fetch with its polling timer, and the two audit-trail helpers.
class BaseController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool has_error READ hasError NOTIFY has_error_Changed FINAL)
    Q_PROPERTY(QString error_message READ errorMessage NOTIFY error_message_Changed FINAL)
    Q_PROPERTY(bool is_bcakend_data_fetched READ isBackendDataFetched NOTIFY is_bcakend_data_fetched_Changed FINAL)

public:
    BaseController(const QString& objectName, QObject* parent,
                   std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient);
    ~BaseController() override;

    bool hasError() const { return errorFlag; }
    QString errorMessage() const { return message; }
    bool isBackendDataFetched() const { return fetched; }

    Q_INVOKABLE virtual bool resetController();
    Q_INVOKABLE virtual bool fetchBackendData(bool force = false);
    Q_INVOKABLE void startFetchBackendDataTimer(unsigned int interval_in_ms = 1000, bool force_fetch = false,
                                                bool single_shot = false, bool do_failed_log = false);
    Q_INVOKABLE void stopFetchBackendDataTimer();
    Q_INVOKABLE bool isFetchBackendDataTimerActive() const;
    int fetchBackendDataTimerInterval() const { return fetchTimer.interval(); }
    Q_INVOKABLE void resetError();

    // Hands one audit-trail entry, with its own id and the time of this call, to the client's
    // SendAuditTrail (the interface's outbox sends it until the backend answers); without a
    // client nothing is sent.
    void logAuditTrail(const proto::korvane::ds::common::ItemVersionUuidPair& user,
                       const google::protobuf::Message& description,
                       proto::korvane::ds::audittrail::EventType event, const std::string& item,
                       const std::map<std::string, std::string>& details, const std::string& value = {},
                       const std::string& previousValue = {});
    // The entry logAuditTrail sends, for a caller that sends it itself (or gives it another time).
    static proto::korvane::ds::audittrail::AuditTrail auditEntry(
        const proto::korvane::ds::common::ItemVersionUuidPair& user, const google::protobuf::Message& description,
        proto::korvane::ds::audittrail::EventType event, const std::string& item,
        const std::map<std::string, std::string>& details, const std::string& value = {},
        const std::string& previousValue = {});
    // Hands one entry of a product event to the client as logAuditTrail does; the override, when
    // given, is the description sent.
    void logProductAuditTrail(const proto::korvane::ds::common::ItemVersionUuidPair& user,
                              const google::protobuf::Message& description, const std::string& productEvent,
                              const std::string& item, const std::map<std::string, std::string>& details,
                              const google::protobuf::Message* descriptionOverride = nullptr);
    // The entry logProductAuditTrail sends, with its id and time, for a caller that sends it itself.
    static proto::korvane::ds::audittrail::AuditTrail productAuditEntry(
        const proto::korvane::ds::common::ItemVersionUuidPair& user, const google::protobuf::Message& description,
        const std::string& productEvent, const std::string& item, const std::map<std::string, std::string>& details);

public slots:
    virtual void onLanguageChanged();

signals:
    void has_error_Changed();
    void error_message_Changed();
    void is_bcakend_data_fetched_Changed();

protected:
    void setHasError(bool value);
    void setErrorMessage(const QString& text);
    void setError(bool hasError, const QString& text);
    void setIsBackendDataFetched(bool value);
    const std::shared_ptr<IAuditTrailManagementServiceClient>& auditTrailClient() const { return auditClient; }
    // One tick of the fetch timer; a controller may fetch off the GUI thread instead.
    virtual void onFetchTimer();

private:

    bool fetched = false;
    bool errorFlag = false;
    QString message;
    QTimer fetchTimer;
    bool forceFetch = false;
    bool logFailedFetch = false;
    std::once_flag connectOnce;
    std::shared_ptr<IAuditTrailManagementServiceClient> auditClient;
};

}  // namespace korvane::frontend
