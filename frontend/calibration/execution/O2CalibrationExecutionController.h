#pragma once

#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include "clients/O2CalibrationServiceClient.h"
#include "korvane_datastructures_o2calibration.pb.h"

namespace korvane::sensor {
class ICalibrationHistoryComments;
}

namespace korvane::frontend {

class O2CalibrationSettingController;

// One oxygen run from the touch screen: an optical oxygen sensor, a BOD probe or the optical
// oxygen check. Once started the run advances through every backend step by itself.
class O2CalibrationExecutionController : public CalibrationExecutionController {
    Q_OBJECT
    Q_PROPERTY(QString sensor_cap_serial READ sensorCapSerial NOTIFY sensor_cap_serial_Changed FINAL)
    Q_PROPERTY(QString calib_result_performedby_username READ performedByUsername NOTIFY
                   calib_result_performedby_username_Changed FINAL)
    Q_PROPERTY(double calib_result_relative_slope READ relativeSlope NOTIFY calib_result_relative_slope_Changed FINAL)
    Q_PROPERTY(int calib_result_quality_index READ qualityIndex NOTIFY calib_result_quality_index_Changed FINAL)
    Q_PROPERTY(QString calib_result_timestamp READ resultTimestamp NOTIFY calib_result_timestamp_Changed FINAL)
    Q_PROPERTY(QString o2_calibration_comment READ o2CalibrationComment WRITE setO2CalibrationComment NOTIFY
                   o2_calibration_commentChanged)
    Q_PROPERTY(QVariant sensorQualityHmk READ sensorQualityHmk WRITE setSensorQualityHmk NOTIFY sensorQualityHmkChanged)
    Q_PROPERTY(bool isHmkCalibration READ isHmkCalibration WRITE setIsHmkCalibration NOTIFY isHmkCalibrationChanged)
    // What the backend says, as the run opens, it made of the settings a cut calibration of the
    // sensor left (restored, or following a calibration made elsewhere); empty when it says nothing.
    Q_PROPERTY(QString settingsNotice READ settingsNotice NOTIFY settingsNoticeChanged FINAL)

public:
    O2CalibrationExecutionController(O2CalibrationSettingController* settingController,
                                     UserMangementController* userManagement, QObject* parent,
                                     std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                     CalibrationDeviceIdentity deviceIdentity,
                                     korvane::sensor::ICalibrationHistoryComments* historyComments,
                                     sensors::SensorListController* sensorList);
    ~O2CalibrationExecutionController() override;

    QString sensorCapSerial() const { return m_sensorCapSerial; }
    QString performedByUsername() const { return m_performedBy; }
    double relativeSlope() const { return m_relativeSlope; }
    int qualityIndex() const { return m_qualityIndex; }
    QString resultTimestamp() const { return m_timestamp; }
    QString o2CalibrationComment() const { return m_comment; }
    void setO2CalibrationComment(const QString& value);
    QVariant sensorQualityHmk() const { return m_sensorQualityHmk; }
    void setSensorQualityHmk(const QVariant& value);
    bool isHmkCalibration() const { return m_isHmkCalibration; }
    void setIsHmkCalibration(bool value);
    QString settingsNotice() const { return m_settingsNotice; }
    // The interface's words for the notice in an opened run's status message ("<run>: <line>\n...").
    static QString settingsNoticeText(const std::string& statusMessage);

    korvane::sensor::ICalibrationHistoryComments* calibrationHistoryComments() const { return historyComments; }

    Q_INVOKABLE void resetControllerAndLogEvent(bool lyr_check = false);
    Q_INVOKABLE bool initializeCalibration(const QString& sensor_id, bool lyr_check = false, bool bodCalibration = false);
    Q_INVOKABLE bool cancelBodCalibration();
    Q_INVOKABLE bool repeatCalibration(bool lyr_check = false);
    Q_INVOKABLE bool finalizeAndGenerateResults(bool lyr_check = false);
    // The kept result with the page's comment, saved off the GUI thread (see saveCommentFrame);
    // answers whether it went out.
    Q_INVOKABLE bool updateO2CalibrationResultWithComment();

signals:
    void sensor_cap_serial_Changed();
    void calib_result_performedby_username_Changed();
    void calib_result_relative_slope_Changed();
    void calib_result_quality_index_Changed();
    void calib_result_timestamp_Changed();
    void o2_calibration_commentChanged();
    void sensorQualityHmkChanged();
    void isHmkCalibrationChanged();
    void settingsNoticeChanged();

protected:
    std::shared_ptr<google::protobuf::Message> fetchCalibrationStatus() override;
    BackendStatus takeStatus(const google::protobuf::Message& reply) override;
    void clearStatus() override {
        lastStatus.Clear();
        setSettingsNotice({});
    }
    CallOutcome call(Command command) override;
    InitializeCall prepareInitialize(const QString& sensorId) override;
    CallOutcome callResult(proto::korvane::ds::common::GenericResponse& reply) override;
    FollowUpCall prepareFollowUp() override;
    bool handleStepOutcome(bool& stop) override;
    QString kindStatusText(int status, bool shortForm) const override;
    QString lostInTransferText() const override;
    void takePerformingUser() override;
    void initializationAccepted() override;
    // A BOD run and a check are noted as such: a later start names them by what ran.
    QString runVariant() const override {
        return runBod ? QString(kBodRunVariant) : runLyrCheck ? QString(kCheckRunVariant) : QString();
    }
    bool runIsCheck() const override { return runLyrCheck; }
    proto::korvane::ds::common::ItemVersionUuidPair sentSettingPair() const override;
    QVariant applyResult() override;
    QString cancelEndOwed(const google::protobuf::Message& reply) const override;

private:
    // Why the backend refused a run before it touched the sensor (what a cut run left for it);
    // empty when it did not say.
    static QString initializationRefusal(const proto::korvane::ds::o2cal::O2CalibrationInitResponse& reply);
    void setPerformedBy(const QString& value);
    void setRelativeSlope(double value);
    void setQualityIndex(int value);
    void setTimestamp(const QString& value);
    void setSettingsNotice(const QString& value);

    O2CalibrationSettingController* settingController;
    korvane::sensor::ICalibrationHistoryComments* historyComments;
    QString m_sensorCapSerial;
    QString m_performedBy = QStringLiteral("unknown");
    double m_relativeSlope = -1.0;
    int m_qualityIndex = 0;
    QString m_timestamp = QStringLiteral("unknown");
    QString m_comment;
    QVariant m_sensorQualityHmk;
    bool m_isHmkCalibration = false;
    QString m_settingsNotice;
    proto::korvane::ds::o2cal::O2CalibrationStatusResponse lastStatus;
    proto::korvane::ds::o2cal::O2CalibrationSetting pendingSetting;
    proto::korvane::ds::o2cal::O2CalibrationSetting sentSetting;
    // The flags of the request being sent and of the last accepted run.
    bool pendingLyrCheck = false;
    bool pendingBod = false;
    bool runLyrCheck = false;
    bool runBod = false;
    korvane::clients::O2CalibrationServiceClient client;
};

}  // namespace korvane::frontend
