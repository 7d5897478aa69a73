#pragma once

#include "frontend/core/services/BaseController.h"

#include "korvane_datastructures_common.pb.h"

#include <memory>

class IAuditTrailManagementServiceClient;
class UserMangementController;

namespace korvane::frontend {

// Base of the calibration setting controllers: what every stored change of a setting does
// with the backend's reply.
class CalibrationSettingUpdate : public BaseController {
    Q_OBJECT

public:
    // Whether the constructor reads the stored setting or leaves it to a later fetchBackendData.
    enum class FirstRead { InConstructor, Later };

protected:
    CalibrationSettingUpdate(const QString& objectName, QObject* parent, UserMangementController* userManagement,
                             std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient);

    // A reply that did not come or refuses the change sets the controller's error and is logged
    // with `settingName`; a stored change is written into the audit trail for the logged-in user.
    // Answers whether the change was stored.
    bool acceptUpdateReply(bool answered, const proto::korvane::ds::common::CreateUpateResponse& reply,
                           const char* settingName);

    UserMangementController* userManagement;
};

}  // namespace korvane::frontend
