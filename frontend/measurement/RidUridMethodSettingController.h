#pragma once

#include "frontend/core/services/BaseController.h"

#include "korvane_datastructures_methodsetting.pb.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <string>

class MethodSettingServiceClient;
class UserMangementController;

namespace korvane::frontend {

// The settings of the OUR/SOUR method the screens work on: loaded from its record, shown, and
// saved as a new version with an audit-trail entry.
class RidUridMethodSettingController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(RidUridType method_type READ methodType NOTIFY method_type_Changed)
    Q_PROPERTY(int dilution_factor READ dilutionFactor NOTIFY dilution_factor_Changed)
    Q_PROPERTY(int minimum_time READ minimumTime NOTIFY minimum_time_Changed)
    Q_PROPERTY(int maximum_time READ maximumTime NOTIFY maximum_time_Changed)
    Q_PROPERTY(double min_beginning_do READ minBeginningDo NOTIFY min_beginning_do_Changed)
    Q_PROPERTY(double min_ending_do READ minEndingDo NOTIFY min_ending_do_Changed)
    Q_PROPERTY(double solid_weight READ solidWeight NOTIFY solid_weight_Changed)
    Q_PROPERTY(TemperatureCorrection temp_correction READ tempCorrection NOTIFY temp_correction_Changed)

public:
    enum RidUridType { METHOD_OUR = 0, METHOD_SOUR = 1 };
    Q_ENUM(RidUridType)
    enum TemperatureCorrection { TEMP_CORRECTION_OFF = 0, TEMP_CORRECTION_20 = 1 };
    Q_ENUM(TemperatureCorrection)

    explicit RidUridMethodSettingController(UserMangementController* userManagement,
                                            std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                            QObject* parent = nullptr);
    ~RidUridMethodSettingController() override;

    RidUridType methodType() const { return type; }
    int dilutionFactor() const { return dilution; }
    int minimumTime() const { return minTime; }
    int maximumTime() const { return maxTime; }
    double minBeginningDo() const { return beginningDo; }
    double minEndingDo() const { return endingDo; }
    double solidWeight() const { return solids; }
    TemperatureCorrection tempCorrection() const { return correction; }
    // The record last loaded or saved.
    const proto::korvane::ds::methodsetting::MethodSetting& currentRecord() const { return record; }
    QString currentMethodId() const { return methodId; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE bool updateRidUridMethodSetting(const QVariantMap& options);
    Q_INVOKABLE void setRidUridMethodDefaultSettings(const QString& method_settings_uuid);

    // The stored form: whitespace, every field printed, the schema's field names.
    static std::string settingsJson(const proto::korvane::ds::methodsetting::RidUridMethodSetting& setting);

signals:
    void method_type_Changed();
    void dilution_factor_Changed();
    void minimum_time_Changed();
    void maximum_time_Changed();
    void min_beginning_do_Changed();
    void min_ending_do_Changed();
    void solid_weight_Changed();
    void temp_correction_Changed();

private:
    void apply(const proto::korvane::ds::methodsetting::RidUridMethodSetting& setting);

    UserMangementController* userManagement;
    std::unique_ptr<MethodSettingServiceClient> client;
    proto::korvane::ds::methodsetting::MethodSetting record;
    QString methodId;
    RidUridType type = METHOD_SOUR;
    int dilution = 1;
    int minTime = 1;
    int maxTime = 15;
    double beginningDo = 5.0;
    double endingDo = 2.0;
    double solids = 1.0;
    TemperatureCorrection correction = TEMP_CORRECTION_20;
};

// The settings the screens hand over as options ("type", "dilution_factor", "min_time",
// "max_time", "min_beginning_do", "min_ending_do", "solid_weight", "temp_correction"); missing
// keys and values that do not convert read as 0.
proto::korvane::ds::methodsetting::RidUridMethodSetting ridUridSettingsFromOptions(const QVariantMap& options);

}  // namespace korvane::frontend
