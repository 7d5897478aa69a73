#pragma once

#include "frontend/clients/CondCalibrationServiceClient.h"
#include "frontend/calibration/settings/CalibrationSettingUpdate.h"

#include "korvane_datastructures_condcalibration.pb.h"

#include <memory>

class IAuditTrailManagementServiceClient;
class UserMangementController;

namespace korvane::frontend {

// The instrument's conductivity calibration setting on the touch interface: automatic against
// the 1413 µS/cm standard or manual by the cell constant. A change is stored as a new version
// and read back; the conductivity execution controller takes the cached setting.
class CondCalibrationSettingController : public CalibrationSettingUpdate {
    Q_OBJECT
    Q_PROPERTY(CondCalibrationType calibration_type READ calibrationType NOTIFY calibration_type_Changed FINAL)
    Q_PROPERTY(CondCalibrationStandard calibration_standard READ calibrationStandard NOTIFY
                   calibration_standard_Changed FINAL)
    Q_PROPERTY(CondReferenceTemperature calibration_ref_temp READ calibrationRefTemp NOTIFY
                   calibration_ref_temp_Changed FINAL)
    Q_PROPERTY(CondTemperatureComp calibration_temp_comp READ calibrationTempComp NOTIFY
                   calibration_temp_comp_Changed FINAL)
    Q_PROPERTY(double cell_constant READ cellConstant NOTIFY cell_constant_Changed FINAL)
    Q_PROPERTY(double temp_comp_in_percent READ tempCompInPercent NOTIFY temp_comp_in_percent_Changed FINAL)
    Q_PROPERTY(double temp_comp_factor READ tempCompFactor NOTIFY temp_comp_factor_Changed FINAL)

public:
    // Each is its message enumeration less one, without the message's unknown member.
    enum CondCalibrationType { COND_CALIB_AUTO = 0, COND_CALIB_MANUAL = 1, COND_CALIB_CELL_CONSTANT = 2 };
    Q_ENUM(CondCalibrationType)
    enum CondCalibrationStandard {
        COND_CALIB_STANDARD_1413 = 0,
        COND_CALIB_STANDARD_5 = 1,
        COND_CALIB_STANDARD_100 = 2,
        COND_CALIB_STANDARD_1_3 = 3
    };
    Q_ENUM(CondCalibrationStandard)
    enum CondReferenceTemperature { COND_CALIB_TEMP_15 = 0, COND_CALIB_TEMP_20 = 1, COND_CALIB_TEMP_25 = 2 };
    Q_ENUM(CondReferenceTemperature)
    enum CondTemperatureComp {
        COND_CALIB_TEMP_COMP_LIN = 0,
        COND_CALIB_TEMP_COMP_NLF = 1,
        COND_CALIB_TEMP_COMP_OFF = 2
    };
    Q_ENUM(CondTemperatureComp)

    CondCalibrationSettingController(QObject* parent, UserMangementController* userManagement,
                                     std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                     FirstRead firstRead = FirstRead::InConstructor);
    ~CondCalibrationSettingController() override;

    CondCalibrationType calibrationType() const { return m_calibrationType; }
    CondCalibrationStandard calibrationStandard() const { return m_calibrationStandard; }
    CondReferenceTemperature calibrationRefTemp() const { return m_calibrationRefTemp; }
    CondTemperatureComp calibrationTempComp() const { return m_calibrationTempComp; }
    double cellConstant() const { return m_cellConstant; }
    double tempCompInPercent() const { return m_tempCompInPercent; }
    double tempCompFactor() const { return m_tempCompFactor; }

    // The last setting fetched successfully, whole; empty until then.
    const proto::korvane::ds::condcal::CondCalibrationSetting& currentSetting() const { return cachedSetting; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    // The two halves of a fetch: the read, safe on a worker (true when it was answered), and
    // the take of its answer on the GUI thread.
    bool readSetting(proto::korvane::ds::condcal::CondCalibrationSettingResponse& reply);
    bool takeSetting(bool answered, const proto::korvane::ds::condcal::CondCalibrationSettingResponse& reply);
    Q_INVOKABLE bool updateCondCalibrationSetting(CondCalibrationType calibType);

signals:
    void calibration_type_Changed();
    void calibration_standard_Changed();
    void calibration_ref_temp_Changed();
    void calibration_temp_comp_Changed();
    void cell_constant_Changed();
    void temp_comp_in_percent_Changed();
    void temp_comp_factor_Changed();

private:
    const CondCalibrationType defaultCalibrationType = COND_CALIB_AUTO;
    const CondCalibrationStandard defaultCalibrationStandard = COND_CALIB_STANDARD_1413;
    CondCalibrationType m_calibrationType = COND_CALIB_AUTO;
    CondCalibrationStandard m_calibrationStandard = COND_CALIB_STANDARD_1413;
    CondReferenceTemperature m_calibrationRefTemp = COND_CALIB_TEMP_25;
    CondTemperatureComp m_calibrationTempComp = COND_CALIB_TEMP_COMP_LIN;
    double m_cellConstant = 0.0;
    double m_tempCompInPercent = 2.0;
    double m_tempCompFactor = 1.0;
    CondCalibrationServiceClient client;
    proto::korvane::ds::condcal::CondCalibrationSetting cachedSetting;
};

}  // namespace korvane::frontend
