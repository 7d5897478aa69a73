#pragma once

#include "frontend/clients/TurbCalibrationServiceClient.h"
#include "frontend/calibration/settings/CalibrationSettingUpdate.h"

#include "korvane_datastructures_turbcalibration.pb.h"

#include <memory>
#include <string>

class IAuditTrailManagementServiceClient;
class UserMangementController;

namespace korvane::frontend {

// The instrument's turbidity calibration setting on the touch interface: two or three points.
// A change is stored as a new version and read back; the turbidity execution controller takes
// the number of points and the stored setting's version.
class TurbCalibrationSettingController : public CalibrationSettingUpdate {
    Q_OBJECT
    Q_PROPERTY(TurbCalibrationType calibType READ calibType NOTIFY calibType_Changed FINAL)

public:
    enum TurbCalibrationType { TURB_CALIB_TWO_POINTS = 0, TURB_CALIB_THREE_POINTS = 1 };
    Q_ENUM(TurbCalibrationType)

    TurbCalibrationSettingController(QObject* parent, UserMangementController* userManagement,
                                     std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                     FirstRead firstRead = FirstRead::InConstructor);
    ~TurbCalibrationSettingController() override;

    TurbCalibrationType calibType() const { return m_calibType; }
    // The setting last fetched; empty until then.
    const proto::korvane::ds::turbcal::TurbCalibrationSetting& currentSetting() const { return storedSetting; }

    Q_INVOKABLE bool fetchBackendData(bool force = false) override;
    Q_INVOKABLE bool updateTurbCalibrationSetting(TurbCalibrationType calibType);

signals:
    void calibType_Changed();

private:
    void setCalibType(TurbCalibrationType value);

    TurbCalibrationServiceClient serviceClient;
    proto::korvane::ds::turbcal::TurbCalibrationSetting storedSetting;
    TurbCalibrationType m_calibType = TURB_CALIB_THREE_POINTS;
    const std::string twoPointText = "TWO_POINT";
    const std::string threePointText = "THREE_POINT";
};

}  // namespace korvane::frontend
