/*
 * Offers a turbidity calibration to the touch-screen page as properties with change signals and
 * invokable actions, while the protected overrides serve the run logic of
 * CalibrationExecutionController. The marks of the points change through markPoint and cleanUp,
 * the result fields through takePerformingUser and applyResult. The last status, the setting sent
 * and the unpacked result are kept here as protobuf messages, beside the client that makes the
 * calls.
 */
#pragma once

#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include "frontend/clients/TurbCalibrationServiceClient.h"
#include "korvane_datastructures_measurement_vex.pb.h"
#include "korvane_datastructures_turbcalibration.pb.h"

#include <memory>

namespace korvane::sensor {
class ICalibrationHistoryComments;
}

namespace korvane::frontend {

// A forward declaration is enough even for the shared_ptr member, whose deleter is fixed where the
// pointer is first created.
class TurbCalibrationSettingController;

// One two- or three-point turbidity run from the touch screen, with a progress mark per point;
// the user confirms each next point.
class TurbCalibrationExecutionController : public CalibrationExecutionController {
    Q_OBJECT
    Q_PROPERTY(bool step_one_calibrated READ stepOneCalibrated NOTIFY step_one_calibrated_Changed)
    Q_PROPERTY(bool step_two_calibrated READ stepTwoCalibrated NOTIFY step_two_calibrated_Changed)
    Q_PROPERTY(bool step_three_calibrated READ stepThreeCalibrated NOTIFY step_three_calibrated_Changed)
    Q_PROPERTY(bool step_one_failed READ stepOneFailed NOTIFY step_one_failed_Changed)
    Q_PROPERTY(bool step_two_failed READ stepTwoFailed NOTIFY step_two_failed_Changed)
    Q_PROPERTY(bool step_three_failed READ stepThreeFailed NOTIFY step_three_failed_Changed)
    Q_PROPERTY(QString calibratedSensorUnit READ calibratedSensorUnit WRITE setCalibratedSensorUnit NOTIFY
                   calibratedSensorUnitChanged)
    Q_PROPERTY(QString turb_result_performedby_username READ performedByUsername NOTIFY
                   turb_result_performedby_username_Changed FINAL)
    Q_PROPERTY(int turb_result_quality_index READ qualityIndex NOTIFY turb_result_quality_index_Changed FINAL)
    Q_PROPERTY(QString turb_result_timestamp READ resultTimestamp NOTIFY turb_result_timestamp_Changed FINAL)
    Q_PROPERTY(QString turb_calibration_comment READ turbCalibrationComment WRITE setTurbCalibrationComment NOTIFY
                   turb_calibration_commentChanged)

public:
    // settingController, userManagement and sensorList may be null: the run then has two points
    // and no setting ids, sends an empty user name, or yields no standard quality. The raw
    // pointers are not deleted by this class and have to outlive it.
    TurbCalibrationExecutionController(std::shared_ptr<TurbCalibrationSettingController> settingController,
                                       UserMangementController* userManagement, QObject* parent,
                                       std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                       korvane::sensor::ICalibrationHistoryComments* resultsController,
                                       sensors::SensorListController* sensorList);
    ~TurbCalibrationExecutionController() override;

    // The page needs both flags of a point: calibrated alone is also true for a point that failed.
    bool stepOneCalibrated() const { return calibrated[0]; }
    bool stepTwoCalibrated() const { return calibrated[1]; }
    bool stepThreeCalibrated() const { return calibrated[2]; }
    bool stepOneFailed() const { return failed[0]; }
    bool stepTwoFailed() const { return failed[1]; }
    bool stepThreeFailed() const { return failed[2]; }
    QString calibratedSensorUnit() const { return m_unit; }
    void setCalibratedSensorUnit(const QString& value);
    QString performedByUsername() const { return m_performedBy; }
    // The number from the result's payload, not the standard quality that applyResult returns.
    int qualityIndex() const { return m_qualityIndex; }
    // The creation time as the text in the result header, not converted to local time.
    QString resultTimestamp() const { return m_timestamp; }
    QString turbCalibrationComment() const { return m_comment; }
    void setTurbCalibrationComment(const QString& value);

    Q_INVOKABLE void resetControllerAndLogEvent();
    Q_INVOKABLE bool initializeCalibration(const QString& sensor_id);
    Q_INVOKABLE bool repeatCalibration();
    Q_INVOKABLE bool finalizeAndGenerateResults();
    // The kept result with the page's comment, saved off the GUI thread (see saveCommentFrame);
    // answers whether it went out.
    Q_INVOKABLE bool updateTurbCalibrationResultWithComment();

signals:
    // The six mark signals are sent without comparing old and new values: two for each marked
    // point, all six from cleanUp. A slot may therefore run although nothing changed.
    void step_one_calibrated_Changed();
    void step_two_calibrated_Changed();
    void step_three_calibrated_Changed();
    void step_one_failed_Changed();
    void step_two_failed_Changed();
    void step_three_failed_Changed();
    void calibratedSensorUnitChanged();
    void turb_result_performedby_username_Changed();
    void turb_result_quality_index_Changed();
    void turb_result_timestamp_Changed();
    void turb_calibration_commentChanged();

protected:
    std::shared_ptr<google::protobuf::Message> fetchCalibrationStatus() override;
    BackendStatus takeStatus(const google::protobuf::Message& reply) override;
    // A cleared status reads as protobuf defaults: state 0 matches no case in handleStepOutcome
    // and step 0 marks no point.
    void clearStatus() override { lastStatus.Clear(); }
    CallOutcome call(Command command) override;
    InitializeCall prepareInitialize(const QString& sensorId) override;
    CallOutcome callResult(proto::korvane::ds::common::GenericResponse& reply) override;
    // The answer of the function returned here is what handleStepOutcome later reads through
    // followUpOutcome.
    FollowUpCall prepareFollowUp() override;
    bool handleStepOutcome(bool& stop) override;
    QString kindStatusText(int status, bool shortForm) const override;
    void cleanUp() override;
    void takePerformingUser() override;
    proto::korvane::ds::common::ItemVersionUuidPair sentSettingPair() const override;
    bool writesIdentityIntoResult() const override { return false; }
    QVariant applyResult() override;

private:
    // Marks the point of calib_step (exactly 1.0, 2.0 or 3.0) calibrated with its failed flag.
    void markPoint(double step, bool pointFailed);
    void emitPoint(int index);

    std::shared_ptr<TurbCalibrationSettingController> settingController;
    korvane::sensor::ICalibrationHistoryComments* resultsController;
    // The index is calib_step minus one, so step 3.0 is calibrated[2] and failed[2]. A two-point
    // run leaves the third entry false.
    bool calibrated[3] = {false, false, false};
    bool failed[3] = {false, false, false};
    QString m_unit;
    // Not reset by cleanUp, so the name of the last run stays until takePerformingUser finds a
    // different one.
    QString m_performedBy = QStringLiteral("unknown");
    // 0 is the value before any result and also that of a result without a quality, so it does not
    // tell the two apart.
    int m_qualityIndex = 0;
    QString m_timestamp = QStringLiteral("unknown");
    QString m_comment;
    proto::korvane::ds::turbcal::TurbCalibrationStatusResponse lastStatus;
    // Written by prepareInitialize only. The request carries just the version id; the item id is
    // kept for sentSettingPair.
    proto::korvane::ds::common::ItemVersionUuidPair pendingSetting;
    // Refreshed by applyResult alone. Saving a comment unpacks a copy of its own, so the new
    // comment does not show up here.
    proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo lastResultInfo;
    // Declared last and so destroyed first, which is one more reason for the destructor to wait
    // for the poll before any member goes.
    TurbCalibrationServiceClient serviceClient;
};

}  // namespace korvane::frontend
