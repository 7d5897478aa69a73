#pragma once

#include "frontend/core/features/session/SessionManagerController.h"

#include <QString>
#include <QTimer>

#include <memory>

class MethodSettingServiceClient;
namespace korvane::clients {
class TessaroApplicationSettingsServiceClient;
}
namespace proto::korvane::ds::tessaro::appsettings {
class ActiveMethodSettingsResponse;
}

// The instrument's active method as the backend stores it: read, changed on the user's choice,
// reset to the free measurement, with a display name and the family flags the screens read.
// Until a read has succeeded the active method is not known (activeMethodKnown false): it is read
// again every kUnknownRetryMs, without the rest of the session's data, until the backend answers.
// GUI thread only; the clients and the retry timer are owned.
class TessaroSessionManager : public SessionManagerController {
    Q_OBJECT
    Q_PROPERTY(QString activeMethod READ activeMethod NOTIFY activeMethodChanged)
    Q_PROPERTY(QString activeMethodDisplayName READ activeMethodDisplayName NOTIFY activeMethodDisplayNameChanged)
    Q_PROPERTY(QString activeMethodUuid READ activeMethodUuid NOTIFY activeMethodUuidChanged)
    Q_PROPERTY(bool isLyrCheckMethod READ isLyrCheckMethod NOTIFY isLyrCheckMethodChanged)
    Q_PROPERTY(bool isFreeMeasurementMethod READ isFreeMeasurementMethod NOTIFY isFreeMeasurementMethodChanged)
    Q_PROPERTY(bool isRidUridMethod READ isRidUridMethod NOTIFY isRidUridMethodChanged)
    Q_PROPERTY(bool isMeasurementLoggerMethod READ isMeasurementLoggerMethod NOTIFY isMeasurementLoggerMethodChanged)
    Q_PROPERTY(bool activeMethodKnown READ activeMethodKnown NOTIFY activeMethodKnownChanged)

public:
    TessaroSessionManager(QObject* parent, UserMangementController* userManagement,
                          std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient);
    ~TessaroSessionManager() override;

    QString activeMethod() const { return method; }
    QString activeMethodDisplayName() const { return displayName; }
    QString activeMethodUuid() const { return methodUuid; }
    bool isLyrCheckMethod() const { return lyrCheck; }
    bool isFreeMeasurementMethod() const { return freeMeasurement; }
    bool isRidUridMethod() const { return ridUrid; }
    bool isMeasurementLoggerMethod() const { return measurementLogger; }
    bool activeMethodKnown() const { return known; }

    static constexpr int kUnknownRetryMs = 2000;

    Q_INVOKABLE void setActiveMethodAndUpdateSettings(const QString& newActiveMethod, const QString& methodActiveUuid,
                                                      const QString& methodActiveDisplayName);
    Q_INVOKABLE void setDefaultActiveMethod();
    Q_INVOKABLE bool fetchBackendData(bool force = true) override;
    // Reads the active method alone: true when the backend answered it.
    Q_INVOKABLE bool readActiveMethod();

public slots:
    void onLanguageChanged() override;

signals:
    void activeMethodChanged();
    void activeMethodUuidChanged();
    void activeMethodDisplayNameChanged();
    void isLyrCheckMethodChanged();
    void isFreeMeasurementMethodChanged();
    void isRidUridMethodChanged();
    void isMeasurementLoggerMethodChanged();
    void activeMethodKnownChanged();

private:
    void updateActiveMethodState(const proto::korvane::ds::tessaro::appsettings::ActiveMethodSettingsResponse& reply,
                                 const QString& name);
    bool isDataLoggerMethod(const QString& uuid);
    // The name of the active method as shown, in the current language where it is translated.
    QString shownName() const;

    QString method;
    QString methodUuid;
    QString storedName;
    QString displayName;
    bool lyrCheck = false;
    bool freeMeasurement = false;
    bool ridUrid = false;
    bool measurementLogger = false;
    bool dataLogger = false;
    // The predefined OUR/SOUR method, whose shown name is translated.
    bool predefinedOurSour = false;
    bool known = false;
    QTimer* unknownRetry = nullptr;  // child; runs while the active method is not known
    std::unique_ptr<MethodSettingServiceClient> methodSettings;
    std::unique_ptr<korvane::clients::TessaroApplicationSettingsServiceClient> appSettings;
};
