#pragma once

#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "frontend/clients/DateTimeServiceClient.h"
#include "frontend/core/services/BaseController.h"
#include "frontend/core/services/IDateTimeText.h"
#include "utils/DateTimeUtils.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class UserMangementController;
namespace korvane::frontend {
class AnswerProbe;
}

// The clock in the configured zone and formats, its settings record, the time server and the
// zone list. The clock and every exchanged time are UTC; the zone applies on screen only. The
// clock shows nothing until the settings have been read; an unanswered read is asked again.
//
// Threads: the GUI thread; the time-server switch and address change run on the global pool
// under their watchers. The clients and the settings are shared. Locks: cacheMutex guards the
// cached settings, zone and summer-time flag.
class DateTimeController : public korvane::frontend::BaseController, public korvane::frontend::IDateTimeText {
    Q_OBJECT
    Q_PROPERTY(QString hour READ hour WRITE setHour NOTIFY hourChanged)
    Q_PROPERTY(QString minute READ minute WRITE setMinute NOTIFY minuteChanged)
    Q_PROPERTY(QString sec READ sec WRITE setSec NOTIFY secChanged)
    Q_PROPERTY(QString ampm READ ampm WRITE setAmpm NOTIFY ampmChanged)
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(QString month READ month WRITE setMonth NOTIFY monthChanged)
    Q_PROPERTY(QString year READ year WRITE setYear NOTIFY yearChanged)
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone NOTIFY timeZoneChanged)
    Q_PROPERTY(QString ntpServerName READ ntpServerName WRITE setNtpServerName NOTIFY ntpServerNameChanged)
    Q_PROPERTY(QString monthAbrev READ monthAbrev WRITE setMonthAbrev NOTIFY monthAbrevChanged)
    Q_PROPERTY(int timeFormatIndex READ timeFormatIndex WRITE setTimeFormatIndex NOTIFY timeFormatIndexChanged)
    Q_PROPERTY(int dateFormateIndex READ dateFormateIndex WRITE setDateFormateIndex NOTIFY dateFormateIndexChanged)
    Q_PROPERTY(int offsetInSecsFromUTC READ offsetInSecsFromUTC WRITE setOffsetInSecsFromUTC NOTIFY offsetInSecsFromUTCChanged)
    Q_PROPERTY(bool ntpStatus READ ntpStatus WRITE setNtpStatus NOTIFY ntpStatusChanged)
    Q_PROPERTY(bool dstStatus READ dstStatus WRITE setDstStatus NOTIFY dstStatusChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using DateTimeSettingsResponse = proto::korvane::ds::appsettings::DateTimeSettingsResponse;
    // Whether the constructor reads the settings and the clock, or leaves that to a later
    // fetchBackendData (the texts stay empty until then).
    enum class FirstRead { InConstructor, Later };
    // An unanswered read of the settings is asked again this often, off the GUI thread.
    static constexpr int kSettingsRetryMs = 2000;

    DateTimeController(QObject* parent, UserMangementController* userManagement,
                       std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                       std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient,
                       std::shared_ptr<IDateTimeServiceClient> dateTimeClient,
                       FirstRead firstRead = FirstRead::InConstructor);
    ~DateTimeController() override;

    QString hour() const { return m_hour; }
    QString minute() const { return m_minute; }
    QString sec() const { return m_sec; }
    QString ampm() const { return m_ampm; }
    QString date() const { return m_date; }
    QString month() const { return m_month; }
    QString year() const { return m_year; }
    QString timeZone() const;
    QString ntpServerName() const { return m_ntpServerName; }
    QString monthAbrev() const { return m_monthAbrev; }
    int timeFormatIndex() const { return m_timeFormatIndex; }
    int dateFormateIndex() const { return m_dateFormateIndex; }
    int offsetInSecsFromUTC() const override { return m_offsetInSecsFromUTC; }
    bool ntpStatus() const { return m_ntpStatus; }
    bool dstStatus() const;
    bool busy() const { return m_busy; }

    void setHour(const QString& value);
    void setMinute(const QString& value);
    void setSec(const QString& value);
    void setAmpm(const QString& value);
    void setDate(const QString& value);
    void setMonth(const QString& value);
    void setYear(const QString& value);
    void setTimeZone(const QString& value);
    void setNtpServerName(const QString& value);
    void setMonthAbrev(const QString& value);
    void setTimeFormatIndex(int value);
    void setDateFormateIndex(int value);
    void setOffsetInSecsFromUTC(int value);
    void setNtpStatus(bool value);
    void setDstStatus(bool value);

    // Builds the grouped zone list once; the start-up calls readDateTime right after it.
    void buildTimeZoneList();
    // The clock's current UTC instant as ISO 8601 ("2024-05-24T12:03:00Z").
    QString currentDateTimeIso();
    // The configured zone's offset from UTC in seconds at a local wall-clock time (the date and
    // time of `local`, whatever its spec), daylight saving as configured; without a known zone
    // the current offset.
    int utcOffsetAt(const QDateTime& local) const;
    // The settings record as last read.
    DateTimeSettingsResponse cachedSettings() const;
    // The minute timer, for its interval.
    const QTimer& minuteTimer() const { return *minuteTick; }

    Q_INVOKABLE QStringList timeZoneList() const { return zoneLabels; }
    Q_INVOKABLE void readDateTime();
    Q_INVOKABLE QString currentHour();
    Q_INVOKABLE QString currentMinute();
    Q_INVOKABLE QString isoDateTimeToLocalTime(const QString& isoDateTime, bool dateIncluded = false,
                                               bool force24h = false) const override;
    Q_INVOKABLE QString lastloginDateTimeIsoToLocal(const QString& lastlogindatetime, bool addSemicolonSeparator = false);
    Q_INVOKABLE void ntpServerOnOffAsync(bool status);
    Q_INVOKABLE int currrentTimeZoneIndex() const;
    Q_INVOKABLE void updateTimeZone();
    Q_INVOKABLE bool setDateTime(bool isDateEdit = false);
    Q_INVOKABLE void updateNTPServerAsync(const QString& ntpServerName, bool checkIsAvalable);
    Q_INVOKABLE void setDST(bool status);
    Q_INVOKABLE void updateTimeFormat();
    Q_INVOKABLE void updateDateFormat();
    Q_INVOKABLE bool fetchBackendData(bool force) override;
    Q_INVOKABLE bool fetchBackendData() { return fetchBackendData(true); }
    // The month names follow the language; a clock not read yet is read with its settings.
    void onLanguageChanged() override;

public slots:
    void updateDateTime();
    void onNtpServerStatusFinished();
    void onUpdateNTPServerFinished();

signals:
    void hourChanged();
    void minuteChanged();
    void secChanged();
    void ampmChanged();
    void dateChanged();
    void monthChanged();
    void yearChanged();
    void timeZoneChanged();
    void dateTimeLabelUpdate();
    void ntpStatusChanged();
    void timeFormatIndexChanged();
    void dateFormateIndexChanged();
    void ntpServerNameChanged();
    void ntpServerNameUpdatewait(bool status);
    void dstStatusChanged();
    void monthAbrevChanged();
    void offsetInSecsFromUTCChanged();
    void busyChanged();
    void ntpServerStatusCompleted(bool success);
    void updateNTPServerCompleted(bool success);
    void dateTimeSettingsChanged(QString currentDateTimeIso);

private:
    struct Snapshot {
        QDateTime utc;    // the clock's instant
        QDateTime local;  // the wall clock of the configured zone, in a UTC-spec value
    };
    // Reads the clock and converts it; `zoneOverride` replaces the configured zone.
    Snapshot currentDateTime(const QString* zoneOverride = nullptr);
    void scheduleMinuteTimer(const QDateTime& utc);
    void setBusy(bool value);
    // Sends the cached record after `modify`, reads it back; true when the backend stored it.
    bool writeSettings(const std::function<void(proto::korvane::ds::appsettings::DateTimeSettings&)>& modify);
    void readBack();
    // Reads the settings again once the backend answers them.
    void askSettingsAgainLater();
    // The audit entry of a change: the time after it, the time before it where there is one, and
    // the comment.
    void logDateTimeChange(proto::korvane::ds::audittrail::EventType event, const QString& comment,
                           const QDateTime* before, const QDateTime& after);
    // Records the details against the date/time record for the acting user, while the audit trail is on.
    void logDateTimeAudit(proto::korvane::ds::audittrail::EventType event,
                          const std::map<std::string, std::string>& details);
    void pollNtpSynchronisation();
    bool ntpServerOnOffInternal(bool status);
    bool updateNTPServerInternal(const QString& ntpServerName, bool checkIsAvalable);
    std::string actingUserUuid() const;

    UserMangementController* userManagement;
    std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient;
    std::shared_ptr<IDateTimeServiceClient> dateTimeClient;
    std::shared_ptr<korvane::utils::DateTime::LocalDateTimeSettings> localSettings;
    mutable std::mutex cacheMutex;
    DateTimeSettingsResponse settingsCache;
    QStringList zoneLabels;
    std::vector<QByteArray> zoneIds;
    QString lastSynchronisation;
    QFutureWatcher<bool> switchWatcher;
    QFutureWatcher<bool> addressWatcher;
    QTimer* minuteTick = nullptr;
    korvane::frontend::AnswerProbe* settingsProbe = nullptr;  // child, made at the first unanswered read

    QString m_hour, m_minute, m_sec, m_ampm, m_date, m_month, m_year, m_timeZone, m_ntpServerName, m_monthAbrev;
    int m_timeFormatIndex = 0;
    int m_dateFormateIndex = 2;
    int m_offsetInSecsFromUTC = 0;
    bool m_ntpStatus = false;
    bool m_dstStatus = false;
    bool m_busy = false;
};
