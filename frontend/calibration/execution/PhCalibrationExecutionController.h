/*
 * Drives a pH calibration for QML on top of a base class that calls back through the protected
 * overrides for the pH specific requests, replies and results. A start turns the pH setting into a
 * request, and status replies are kept in lastStatus while the run goes on. A result ends up in
 * two places: the plain members behind the QML properties, and resultInfo with resultPoints, which
 * the information adapters read. Both have to be updated together, or the page and the information
 * rows disagree. Some helpers run off the GUI thread, so they must not touch widgets or
 * properties.
 */
#pragma once

#include "frontend/calibration/execution/CalibrationExecutionController.h"

#include "clients/PhCalibrationServiceClient.h"
#include "korvane_datastructures_phcalibration.pb.h"

#include <memory>

// Forward declarations are enough because the header holds these types through pointers. Code that
// calls into them needs their own headers.
class CalibrationResultPoints;
class TemperatureController;

namespace korvane::frontend {

class PhCalibrationSettingController;

// One pH run from the touch screen, standard with the selected buffer set or HMK with the HMK
// set and three points; each finished step marks its buffer on the setting page's lists.
class PhCalibrationExecutionController : public CalibrationExecutionController {
    Q_OBJECT
    Q_PROPERTY(QString calib_result_performedby_username READ performedByUsername NOTIFY
                   calib_result_performedby_username_Changed)
    Q_PROPERTY(double calib_result_relative_slope READ relativeSlope NOTIFY calib_result_relative_slope_Changed)
    Q_PROPERTY(int calib_result_quality_index READ qualityIndex NOTIFY calib_result_quality_index_Changed)
    Q_PROPERTY(QString calib_result_timestamp READ resultTimestamp NOTIFY calib_result_timestamp_Changed)
    Q_PROPERTY(QString ph_calibration_comment READ phCalibrationComment WRITE setPhCalibrationComment NOTIFY
                   ph_calibration_commentChanged)
    Q_PROPERTY(QVariant sensorQualityHmk READ sensorQualityHmk WRITE setSensorQualityHmk NOTIFY sensorQualityHmkChanged)
    Q_PROPERTY(bool isHmkCalibration READ isHmkCalibration WRITE setIsHmkCalibration NOTIFY isHmkCalibrationChanged)
    Q_PROPERTY(bool isManualTemperatureComp READ isManualTemperatureComp WRITE setIsManualTemperatureComp NOTIFY
                   isManualTemperatureCompChanged)

public:
    PhCalibrationExecutionController(std::shared_ptr<PhCalibrationSettingController> settingController,
                                     UserMangementController* userManagement, QObject* parent,
                                     std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                     CalibrationDeviceIdentity deviceIdentity, sensors::SensorListController* sensorList,
                                     TemperatureController* temperatureController);
    ~PhCalibrationExecutionController() override;

    // The getters return cached members and make no service call, so QML bindings can evaluate
    // them freely. A binding refreshes when the matching signal is emitted, so a change to a
    // member needs its signal.
    QString performedByUsername() const { return m_performedBy; }
    double relativeSlope() const { return m_relativeSlope; }
    int qualityIndex() const { return m_qualityIndex; }
    QString resultTimestamp() const { return m_timestamp; }
    QString phCalibrationComment() const { return m_comment; }
    void setPhCalibrationComment(const QString& value);
    // An invalid QVariant until a value is set, which QML sees as undefined.
    QVariant sensorQualityHmk() const { return m_sensorQualityHmk; }
    void setSensorQualityHmk(const QVariant& value);
    bool isHmkCalibration() const { return m_isHmkCalibration; }
    bool isManualTemperatureComp() const { return m_isManualTemperatureComp; }
    void setIsManualTemperatureComp(bool value);

    // Copies the whole message, so a caller's copy stays intact when a later result arrives.
    // Several fields that must belong together should be read from one copy, not from repeated
    // calls.
    proto::korvane::ds::phcal::PhCalibrationResultInfo phCalibrationResultInfo() const { return resultInfo; }
    // Hands out shared ownership: a caller that keeps the pointer keeps these points alive even
    // after the controller moves on to others.
    std::shared_ptr<CalibrationResultPoints> calibrationResultPoints() const { return resultPoints; }
    TemperatureController* temperatureController() const { return temperature; }
    int phDecimalPoint() const { return m_phDecimalPoint; }

    Q_INVOKABLE void resetControllerAndLogEvent();
    Q_INVOKABLE bool initializeCalibration(const QString& sensor_id);
    Q_INVOKABLE bool repeatCalibration();
    Q_INVOKABLE bool finalizeAndGenerateResults();
    // The kept result with the page's comment, saved off the GUI thread (see saveCommentFrame);
    // answers whether it went out.
    Q_INVOKABLE bool updatePhCalibrationResultWithComment();

public slots:
    // Doubles as the WRITE function of the isHmkCalibration property, so it is reached by plain
    // QML assignment as well as by a connected signal.
    void setIsHmkCalibration(bool newHmkCalibration);

signals:
    // These names are tied to the NOTIFY entries above and to QML handlers derived from them;
    // rename a signal in all places or not at all.
    void calib_result_performedby_username_Changed();
    void calib_result_relative_slope_Changed();
    void calib_result_quality_index_Changed();
    void calib_result_timestamp_Changed();
    void ph_calibration_commentChanged();
    void sensorQualityHmkChanged();
    void isHmkCalibrationChanged();
    void isManualTemperatureCompChanged();

protected:
    // Returned as the protobuf base type so the base class can carry a reply without knowing its
    // kind; takeStatus receives it back in the same general form.
    std::shared_ptr<google::protobuf::Message> fetchCalibrationStatus() override;
    BackendStatus takeStatus(const google::protobuf::Message& reply) override;
    // Resets the message to its field defaults, so a new run does not read the step or state left
    // by the previous one.
    void clearStatus() override { lastStatus.Clear(); }
    CallOutcome call(Command command) override;
    InitializeCall prepareInitialize(const QString& sensorId) override;
    CallOutcome callResult(proto::korvane::ds::common::GenericResponse& reply) override;
    FollowUpCall prepareFollowUp() override;
    bool handleStepOutcome(bool& stop) override;
    QString kindStatusText(int status, bool shortForm) const override;
    void cleanUp() override;
    void takePerformingUser() override;
    // Returns a copy of the pair kept for the start, independent of what the setting page selects
    // afterwards.
    proto::korvane::ds::common::ItemVersionUuidPair sentSettingPair() const override { return pendingSetting; }
    QVariant applyResult() override;

private:
    // Hands a step's outcome to the buffers of the active set.
    void markBuffers();
    // The sensor's stored decimal places, or -1 when unread; safe on a worker.
    static int readDecimalPoint(const QString& sensorId);
    // What a start takes from the pH setting.
    struct StartSetting {
        proto::korvane::ds::phcal::PhBufferset bufferset;
        proto::korvane::ds::phcal::PhCalibrationSettingResponse setting;
        // Zero until filled from the setting, so a default StartSetting describes no usable run.
        int points = 0;
        bool autoCalib = false;
    };
    // Fills the request's set, setting version, points and order; answers the setting's pair.
    static proto::korvane::ds::common::ItemVersionUuidPair applySetting(
        proto::korvane::ds::phcal::PhCalibrationInitRequest& request, const StartSetting& start, bool hmkRun);
    // Reads the set's members into the request and sends it; safe on the call thread.
    CallOutcome sendInitialize(proto::korvane::ds::phcal::PhCalibrationInitRequest& request);

    std::shared_ptr<PhCalibrationSettingController> settingController;
    TemperatureController* temperature;
    QString m_performedBy = QStringLiteral("unknown");
    // The pH adapter passes this on unchanged as its slope, so before a result a reader gets -1.0
    // and not 0.
    double m_relativeSlope = -1.0;
    int m_qualityIndex = 0;
    QString m_timestamp = QStringLiteral("unknown");
    QString m_comment;
    QVariant m_sensorQualityHmk;
    bool m_isHmkCalibration = false;
    bool m_isManualTemperatureComp = false;
    // Two decimals until the sensor's own value is known. readDecimalPoint can answer -1, which is
    // no digit count and must not be stored here.
    int m_phDecimalPoint = 2;
    static constexpr int kHmkCalibrationPoints = 3;
    proto::korvane::ds::phcal::PhCalibrationStatusResponse lastStatus;
    proto::korvane::ds::common::ItemVersionUuidPair pendingSetting;
    proto::korvane::ds::phcal::PhCalibrationResultInfo resultInfo;
    std::shared_ptr<CalibrationResultPoints> resultPoints;
    // Held by value, which is why the client's full header is included above. sendInitialize is a
    // member function, so the controller has to outlive a call still running on another thread.
    korvane::clients::PhCalibrationServiceClient client;
};

}  // namespace korvane::frontend
