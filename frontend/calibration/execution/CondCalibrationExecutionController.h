#pragma once

#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include "frontend/clients/CondCalibrationServiceClient.h"
#include "korvane_datastructures_condcalibration.pb.h"

#include <memory>

class SensorSettingsSerivceClient;

namespace korvane::sensor {
class ICalibrationHistoryComments;
}

namespace korvane::frontend {

class CondCalibrationSettingController;

// One conductivity run from the touch screen: automatic against the 1413 µS/cm standard for a
// cell that supports it under an automatic setting, otherwise the manual cell constant set with
// the arrow keys. Once started the run advances through every backend step by itself.
class CondCalibrationExecutionController : public CalibrationExecutionController {
    Q_OBJECT
    Q_PROPERTY(QString calibratedSensorUnit READ calibratedSensorUnit WRITE setCalibratedSensorUnit NOTIFY
                   calibratedSensorUnitChanged)
    Q_PROPERTY(bool is_auto_calibration READ isAutoCalibration NOTIFY is_auto_calibration_Changed FINAL)
    Q_PROPERTY(QString calib_result_performedby_username READ performedByUsername NOTIFY
                   calib_result_performedby_username_Changed FINAL)
    Q_PROPERTY(double calib_result_standard_temp READ resultStandardTemp NOTIFY calib_result_standard_temp_Changed FINAL)
    Q_PROPERTY(double calib_result_cell_constant READ resultCellConstant NOTIFY calib_result_cell_constant_Changed FINAL)
    Q_PROPERTY(int calib_result_quality_index READ qualityIndex NOTIFY calib_result_quality_index_Changed FINAL)
    Q_PROPERTY(QString calib_result_timestamp READ resultTimestamp NOTIFY calib_result_timestamp_Changed FINAL)
    Q_PROPERTY(QString cond_calibration_comment READ condCalibrationComment WRITE setCondCalibrationComment NOTIFY
                   cond_calibration_commentChanged)
    Q_PROPERTY(double current_cell_constant READ currentCellConstant NOTIFY current_cell_constant_Changed)
    Q_PROPERTY(double initial_cell_constant READ initialCellConstant WRITE setInitialCellConstant NOTIFY
                   initial_cell_constant_Changed)
    Q_PROPERTY(double min_cell_constant READ minCellConstant NOTIFY min_cell_constant_Changed FINAL)
    Q_PROPERTY(double max_cell_constant READ maxCellConstant NOTIFY max_cell_constant_Changed FINAL)
    Q_PROPERTY(bool auto_calib_supported READ autoCalibSupported NOTIFY auto_calib_supported_Changed)
    Q_PROPERTY(double manual_conductance_value READ manualConductanceValue WRITE setManualConductanceValue NOTIFY
                   manual_conductance_value_Changed)
    Q_PROPERTY(QString temp_comp READ tempComp WRITE setTempComp NOTIFY temp_comp_Changed)
    Q_PROPERTY(QString ref_temp READ refTemp WRITE setRefTemp NOTIFY ref_temp_Changed)

public:
    CondCalibrationExecutionController(CondCalibrationSettingController* settingController,
                                       UserMangementController* userManagement, QObject* parent,
                                       std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                       CalibrationDeviceIdentity deviceIdentity,
                                       korvane::sensor::ICalibrationHistoryComments* historyComments,
                                       sensors::SensorListController* sensorList);
    ~CondCalibrationExecutionController() override;

    QString calibratedSensorUnit() const { return m_unit; }
    void setCalibratedSensorUnit(const QString& value);
    bool isAutoCalibration() const { return m_isAutoCalibration; }
    QString performedByUsername() const { return m_performedBy; }
    double resultStandardTemp() const { return m_standardTemp; }
    double resultCellConstant() const { return m_resultCellConstant; }
    int qualityIndex() const { return m_qualityIndex; }
    QString resultTimestamp() const { return m_timestamp; }
    QString condCalibrationComment() const { return m_comment; }
    void setCondCalibrationComment(const QString& value);
    double currentCellConstant() const { return m_currentCellConstant; }
    double initialCellConstant() const { return m_initialCellConstant; }
    void setInitialCellConstant(double value);
    double minCellConstant() const { return m_minCellConstant; }
    double maxCellConstant() const { return m_maxCellConstant; }
    bool autoCalibSupported() const { return m_autoCalibSupported; }
    double manualConductanceValue() const { return m_manualConductance; }
    void setManualConductanceValue(double value);
    // The sensor's stored compensation ("Linear", "Non-linear", "None"); its reference
    // temperature, "25" in the automatic procedure (the standard's).
    QString tempComp() const;
    void setTempComp(const QString& value);
    QString refTemp() const;
    void setRefTemp(const QString& value);

    double calibrationStandard() const { return m_calibrationStandard; }
    korvane::sensor::ICalibrationHistoryComments* resultsController() const { return historyComments; }
    const proto::korvane::ds::condcal::CondCalibrationManualResultRequest& manualResult() const { return manualResultRequest; }

    Q_INVOKABLE bool resetController() override;
    Q_INVOKABLE bool initializeCalibration(const QString& sensor_id);
    Q_INVOKABLE bool repeatCalibration();
    Q_INVOKABLE bool finalizeAndGenerateResults();
    // The kept result with the page's comment, saved off the GUI thread (see saveCommentFrame);
    // answers whether it went out.
    Q_INVOKABLE bool updateCondCalibrationResultWithComment();
    Q_INVOKABLE QString kappaCalculationWithTemperature(double currentTemp) const;
    // Reads the sensor's cell constants and texts off the GUI thread: true when the read went
    // out; it ends with callFinished("fetchCondSensorSettings", read), the properties filled.
    Q_INVOKABLE bool fetchCondSensorSettings(const QString& sensor_uuid);
    // A measuring card's line: the sensor's settings read on the call thread, beside the user's
    // calls; the answer comes with condSensorSettingsMapRead.
    Q_INVOKABLE void fetchCondSensorSettingsMap(const QString& sensor_uuid);
    Q_INVOKABLE void manualCalibrationUpArrow();
    Q_INVOKABLE void manualCalibrationDownArrow();
    // The manual result of the sensor's (a SensorAdapter's) conductance and temperature as
    // measured now, with the cell constant the arrows set; false, nothing taken, when its values
    // are not current.
    Q_INVOKABLE bool prepareManualCalibrationResult(QObject* sensor);
    Q_INVOKABLE double calculateManualConductanceValue(double conductance, double temperature, double cell_constant);

signals:
    // {"read", "currentCellConstant", "tempCompensation", "referenceTemp"} of that sensor.
    void condSensorSettingsMapRead(const QString& sensorUuid, const QVariantMap& settings);
    void calibratedSensorUnitChanged();
    void is_auto_calibration_Changed();
    void calib_result_performedby_username_Changed();
    void calib_result_standard_temp_Changed();
    void calib_result_cell_constant_Changed();
    void calib_result_quality_index_Changed();
    void calib_result_timestamp_Changed();
    void cond_calibration_commentChanged();
    void current_cell_constant_Changed();
    void initial_cell_constant_Changed();
    void min_cell_constant_Changed();
    void max_cell_constant_Changed();
    void auto_calib_supported_Changed();
    void manual_conductance_value_Changed();
    void temp_comp_Changed();
    void ref_temp_Changed();

protected:
    std::shared_ptr<google::protobuf::Message> fetchCalibrationStatus() override;
    BackendStatus takeStatus(const google::protobuf::Message& reply) override;
    void clearStatus() override { lastStatus.Clear(); }
    CallOutcome call(Command command) override;
    InitializeCall prepareInitialize(const QString& sensorId) override;
    CallOutcome callResult(proto::korvane::ds::common::GenericResponse& reply) override;
    FollowUpCall prepareFollowUp() override;
    bool handleStepOutcome(bool& stop) override;
    QString kindStatusText(int status, bool shortForm) const override;
    void takePerformingUser() override;
    void initializationAccepted() override;
    proto::korvane::ds::common::ItemVersionUuidPair sentSettingPair() const override;
    QVariant applyResult() override;

private:
    struct SensorReading {
        bool read = false;
        double cellConstant = 0.0;
        double minimum = 0.0;
        double maximum = 0.0;
        bool autoSupported = false;
        QString compensation;
        QString reference;
    };
    // Safe on the call thread.
    SensorReading readCondSensorSettings(const QString& sensorUuid);
    bool takeSensorReading(const SensorReading& reading);
    // The automatic procedure: the cell supports it and the setting asks for it.
    bool automaticProcedure() const;
    proto::korvane::ds::condcal::CondCalibrationSetting setting() const;
    void setCurrentCellConstant(double value);

    CondCalibrationSettingController* settingController;
    korvane::sensor::ICalibrationHistoryComments* historyComments;
    QString m_unit;
    bool m_isAutoCalibration = false;
    QString m_performedBy = QStringLiteral("unknown");
    double m_standardTemp = -1.0;
    double m_resultCellConstant = -1.0;
    int m_qualityIndex = 0;
    QString m_timestamp = QStringLiteral("unknown");
    QString m_comment;
    double m_currentCellConstant = -1.0;
    double m_initialCellConstant = -1.0;
    double m_minCellConstant = -1.0;
    double m_maxCellConstant = -1.0;
    bool m_autoCalibSupported = false;
    double m_manualConductance = -1.0;
    QString m_tempComp;
    QString m_refTemp;
    // Whether a sensor-settings read has succeeded; until then nothing is initialised.
    bool sensorSettingsRead = false;
    double m_calibrationStandard = -1.0;
    proto::korvane::ds::condcal::CondCalibrationStatusResponse lastStatus;
    proto::korvane::ds::condcal::CondCalibrationSetting pendingSetting;
    proto::korvane::ds::condcal::CondCalibrationSetting calibrationSetting;
    proto::korvane::ds::condcal::CondCalibrationResultInfo lastResultInfo;
    proto::korvane::ds::condcal::CondCalibrationManualResultRequest manualResultRequest;
    CondCalibrationServiceClient client;
    std::unique_ptr<SensorSettingsSerivceClient> settingsServiceClient;
};

}  // namespace korvane::frontend
