#pragma once

#include "frontend/core/features/audit_trail/AuditTrailListModel.h"
#include "frontend/core/services/BaseController.h"

#include "korvane_datastructures_audittrail.pb.h"

#include <QVariantMap>

#include <memory>
#include <string>
#include <vector>

class UserMangementController;
namespace korvane::clients {
class IApplicationSettingsServiceClient;
}
namespace korvane::frontend {
class AnswerProbe;
class IDateTimeText;
}

// The audit trail on the screen: switches it on (once), keeps whether it is active, and shows
// the entries of a date range, search text and sort column page by page.
class AuditTrailController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(AuditTrailListModel* results READ results NOTIFY resultsChanged)
    Q_PROPERTY(int pageNumber READ pageNumber WRITE setPageNumber NOTIFY pageNumberChanged)
    Q_PROPERTY(int maxPageNumber READ maxPageNumber NOTIFY maxPageNumberChanged)
    Q_PROPERTY(int numberOfResultsPerPage READ numberOfResultsPerPage CONSTANT)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    // Empty while the shown page was read whole; else what kept the list, or entries of it, from being read.
    Q_PROPERTY(QString readFault READ readFault NOTIFY readFaultChanged)

public:
    static constexpr int kResultsPerPage = 100;

    // Without a date-time text source the offset is 0 and times show as local "yyyy-MM-dd HH:mm:ss".
    AuditTrailController(QObject* parent, korvane::frontend::IDateTimeText* dateTime,
                         std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                         UserMangementController* userManagement,
                         std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient);

    AuditTrailListModel* results() const { return resultsModel.get(); }
    int pageNumber() const { return m_pageNumber; }
    void setPageNumber(int page);
    int maxPageNumber() const { return m_maxPageNumber; }
    int numberOfResultsPerPage() const { return kResultsPerPage; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QString readFault() const { return m_readFault; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE void filterListByDate(const QVariantMap& options);
    Q_INVOKABLE int getMaxNumberOfResults() const { return static_cast<int>(entryIds.size()); }
    Q_INVOKABLE void goToPreviousPage();
    Q_INVOKABLE void goToNextPage();
    Q_INVOKABLE QVariantMap activateAuditTrailSettings();

    // Every entry of the last filter, in display order, for the audit-trail report; their longest
    // texts shortened where together they would not fit the report's request.
    proto::korvane::ds::audittrail::AuditTrailListResponse auditTrailListForExport() const;

    // The range sent for a start and end text ("d.M.yyyy") at the given offset from UTC.
    static QString rangeStart(const QString& day, int offsetSeconds);
    static QString rangeEnd(const QString& day, int offsetSeconds);

signals:
    void resultsChanged();
    void newListModelDataChanged();
    void pageNumberChanged();
    void maxPageNumberChanged();
    void enabledChanged();
    void readFaultChanged();

private:
    void loadCurrentPage();
    // The identifiers the backend lists for the filters, in display order; none, and listFault
    // set, when it did not list them.
    std::vector<std::string> listedIds(const proto::korvane::ds::audittrail::AuditTrailFilters& filters);
    void setReadFault(const QString& fault);
    // Whether a column of the entry's row, as the screen shows it, holds the text (any case).
    bool shownRowContains(const proto::korvane::ds::audittrail::AuditTrail& entry, const QString& search) const;
    bool readEntry(const std::string& uuid, proto::korvane::ds::audittrail::AuditTrail& entry) const;
    std::shared_ptr<AuditTrailAdapter> adapterFor(const proto::korvane::ds::audittrail::AuditTrail& entry) const;
    QString localTime(const std::string& tsAt) const;
    int offsetSeconds() const;

    std::vector<std::string> entryIds;
    std::shared_ptr<AuditTrailListModel> resultsModel;
    std::shared_ptr<IAuditTrailManagementServiceClient> client;
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settings;
    UserMangementController* userManagement;
    korvane::frontend::IDateTimeText* dateTime;
    QVariantMap lastFilter;
    int m_pageNumber = 1;
    int m_maxPageNumber = 1;
    bool m_enabled = false;
    QString m_readFault;
    // What kept the last listing from being read; empty when it was read.
    QString listFault;
    // The interface's start, recorded once the backend first answers the settings.
    const std::string startedAt;
    bool settingsAnswered = false;
    korvane::frontend::AnswerProbe* settingsProbe = nullptr;  // owned as a child
    static constexpr int kSettingsRetryMs = 2000;
    void askSettingsAgainLater();
    void logDeviceStarted();
};
