#pragma once

#include "frontend/calibration/settings/CalibrationSettingUpdate.h"

#include "clients/O2CalibrationServiceClient.h"
#include "korvane_datastructures_o2calibration.pb.h"

#include <QString>

#include <memory>

class IAuditTrailManagementServiceClient;
class UserMangementController;

namespace korvane::frontend {

// The backend's one oxygen calibration setting on the touch interface: the procedure and the
// DO Adjust reference value of optical oxygen sensors, and the BOD probes' zero calibration.
// Every change is stored as a new version and read back; the oxygen execution controller takes
// the cached setting.
class O2CalibrationSettingController : public CalibrationSettingUpdate {
    Q_OBJECT
    Q_PROPERTY(bool lyr_check READ lyrCheck NOTIFY lyr_check_Changed FINAL)
    Q_PROPERTY(bool zero_cal READ zeroCal WRITE setZeroCal NOTIFY zero_cal_Changed FINAL)
    Q_PROPERTY(O2CalibrationProcedure procedure READ procedure NOTIFY procedure_Changed FINAL)
    Q_PROPERTY(double reference_value READ referenceValue NOTIFY reference_value_Changed FINAL)
    Q_PROPERTY(QString setting_version READ settingVersion NOTIFY setting_version_Changed FINAL)

public:
    enum O2CalibrationProcedure { O2_CALIB_PROCEDURE_DO_SAT = 0, O2_CALIB_PROCEDURE_DO_ADJUST = 1 };
    Q_ENUM(O2CalibrationProcedure)

    O2CalibrationSettingController(QObject* parent, UserMangementController* userManagement,
                                   std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                   FirstRead firstRead = FirstRead::InConstructor);
    ~O2CalibrationSettingController() override;

    bool lyrCheck() const { return m_lyrCheck; }
    bool zeroCal() const { return m_zeroCal; }
    void setZeroCal(bool value);
    O2CalibrationProcedure procedure() const { return m_procedure; }
    double referenceValue() const { return m_referenceValue; }
    QString settingVersion() const { return m_settingVersion; }

    // The last setting fetched successfully; empty until then.
    const proto::korvane::ds::o2cal::O2CalibrationSetting& o2CalibrationSetting() const { return cachedSetting; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    // The two halves of a fetch: the read, safe on a worker (true when it was answered), and
    // the take of its answer on the GUI thread.
    bool readSetting(proto::korvane::ds::o2cal::O2CalibrationSettingResponse& reply);
    bool takeSetting(bool answered, const proto::korvane::ds::o2cal::O2CalibrationSettingResponse& reply);
    Q_INVOKABLE bool updateO2CalibrationSetting(double reference_value, O2CalibrationProcedure procedure);
    Q_INVOKABLE bool updateBODCalibrationSetting(bool zero_cal);

signals:
    void lyr_check_Changed();
    void zero_cal_Changed();
    void reference_value_Changed();
    void procedure_Changed();
    void setting_version_Changed();

private:
    void setProcedure(O2CalibrationProcedure value);
    void setReferenceValue(double value);
    void setSettingVersion(const QString& value);
    // Sends the setting; on success writes the audit entry and answers the forced fetch.
    bool sendUpdate(const proto::korvane::ds::o2cal::O2CalibrationSetting& setting);

    bool m_lyrCheck = true;
    bool m_zeroCal = false;
    O2CalibrationProcedure m_procedure = O2_CALIB_PROCEDURE_DO_SAT;
    double m_referenceValue = 9.2;
    QString m_settingVersion = QStringLiteral("XX");
    proto::korvane::ds::o2cal::O2CalibrationSetting cachedSetting;
    korvane::clients::O2CalibrationServiceClient client;
};

}  // namespace korvane::frontend
