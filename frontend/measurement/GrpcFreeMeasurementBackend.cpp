/*
 * Carries out the controller's backend calls through gRPC service clients; most methods pass the
 * request on and return the client's result. Changing a calibration comment takes more steps: the
 * comment is written into the packed details, the result goes to the client for its calibration
 * type, and the reply names the newly stored version. For all handled types but turbidity, that
 * version is then linked to the sensor through a short-lived settings controller. The controller
 * runs its updates on worker threads, so calls can arrive from more than one thread.
 */
#include "frontend/measurement/IFreeMeasurementBackend.h"

#include "clients/PhCalibrationServiceClient.h"
#include "frontend/clients/CondCalibrationServiceClient.h"
#include "frontend/clients/MeasurementServiceClient.h"
#include "frontend/clients/TurbCalibrationServiceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/measurement/SensorCalibrationSnapshot.h"
#include "frontend/sensors/settings/SensorSettingsController.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_o2calibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_turbcalibration.pb.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

namespace korvane::sensor {

namespace {

namespace autoread = proto::korvane::ds::autoread;
namespace calibration = proto::korvane::ds::calibration;
namespace measurement = proto::korvane::ds::measurement;
using frontend::sensors::SensorSettingsController;

// A sensor-settings controller on its own connection, for one operation.
std::unique_ptr<SensorSettingsController> temporarySettingsController() {
    // The caller owns the controller, and its lifetime ends with the operation.
    return std::make_unique<SensorSettingsController>(nullptr, nullptr, nullptr);
}

// Writes the comment into the calibration details of the packed Info and hands back their
// completion time.
template <class Info>
void setComment(calibration::CalibrationResult& result, const QString& comment, std::string* createdAt) {
    // Info must be the type packed in calib_data and must have a payload with comment and
    // completedat. Lyr and turbidity details do not go through here and are handled in their own
    // cases.
    Info info;
    result.calib_data().UnpackTo(&info);
    info.mutable_payload()->set_comment(comment.toStdString());
    *createdAt = info.payload().completedat();
    // Unpacking made a copy, so the changed details must be packed again or the comment would
    // never reach the request.
    result.mutable_calib_data()->PackFrom(info);
}

// Lives in the anonymous namespace, so other files get it only through
// makeGrpcFreeMeasurementBackend. The service clients are members and are reused from call to
// call, while settings controllers are made anew for each operation.
class GrpcFreeMeasurementBackend final : public IFreeMeasurementBackend {
public:
    GrpcFreeMeasurementBackend() : resultsClient(utils::grpc::backendTarget()) {}

    bool sendAutoReadCommand(const autoread::AutoReadCmdRequest& request, autoread::AutoReadCmdReply* reply) override {
        return measurementClient.AutoReadCommand(request, reply);
    }
    bool checkAutoReadState(autoread::AutoReadStateResp* reply) override {
        return measurementClient.AutoReadCheckState(reply);
    }
    bool addMeasurementResult(const measurement::AddMeasurementResults& request,
                              measurement::MeasurementResultsResponse* reply) override {
        return resultsClient.AddNewMeasurementResult(request, reply);
    }
    bool updateMeasurementResult(const measurement::MeasurementResults& request,
                                 measurement::MeasurementResultsResponse* reply) override {
        return resultsClient.UpdateMeasurementResult(request, reply);
    }
    bool getMeasurementResult(const QString& resultUuid, measurement::MeasurementResultsResponse* reply) override {
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(resultUuid.toStdString());
        return resultsClient.GetASpecificMeasurementResult(id, reply);
    }
    bool fetchCalibrationSnapshot(const QString& sensorId, const QString& sensorType,
                                  measurement::Result* result) override {
        return snapshot.fetch(sensorId, sensorType, result);
    }
    int getCurrentSensorPhDecimalPlaces(const QString& sensorId) override {
        // The temporary controller lives until the end of this statement, so the number is read
        // before it is destroyed. Each call builds a new one, and formatMeasuredValue makes one
        // such call for every pH value.
        return temporarySettingsController()->getCurrentSensorPhDecimalPlaces(sensorId);
    }
    bool updateCalibrationComment(calibration::CalibrationResult result, const QString& comment) override;

private:
    bool updateOxygen(const calibration::CalibrationResult& result, SensorSettingsController& settings);

    // Destroyed in reverse: the snapshot's connections first, the measurement client's last.
    MeasurementServiceClient measurementClient;
    VexMeasurementResultsServiceClient resultsClient;
    clients::PhCalibrationServiceClient phClient;
    CondCalibrationServiceClient condClient;
    TurbCalibrationServiceClient turbClient;
    SensorCalibrationSnapshot snapshot;
};

// Links the stored calibration version to the sensor's device setting; its outcome is not read.
// A refused update stored no version: nothing is linked then.
bool relinkIfStored(bool stored, SensorSettingsController& settings, const std::string& sensorId,
                    const std::string& versionId, const char* sensorType) {
    // The false is passed up as the result of the whole comment update.
    if (!stored) return false;
    // Sensor and version are set first because the link call below is given only the sensor type.
    settings.setCurrentCalibratedSensorUuid(QString::fromStdString(sensorId));
    settings.setCurrentCalibratedSensorCaliVerId(QString::fromStdString(versionId));
    settings.updateCalibrationVersionUuidInDeviceSettingVersion(QString::fromLatin1(sensorType));
    // True says that the comment was stored; it does not say that the link succeeded.
    return true;
}

// Shared by the Lyr and Bod cases, whose edited results go through the same O2 update call and are
// linked under the same sensor type name.
bool GrpcFreeMeasurementBackend::updateOxygen(const calibration::CalibrationResult& result,
                                              SensorSettingsController& settings) {
    proto::korvane::ds::o2cal::O2CalibrationResultResponse reply;
    if (!resultsClient.UpdateO2CalibrationResult(result, &reply) || !reply.status().successfull()) {
        logging::logWarning() << "FreeMeasurement: O2 calibration comment update failed";
    }
    // The ids come from the reply, not the request, since the version to link is the one the
    // backend has just stored.
    return relinkIfStored(reply.status().successfull(), settings, reply.result().sensor_id(),
                          reply.result().header().itemversionuuid(), "LYR_Oxygen");
}

// The result arrives by value, so the edits below stay off the caller's copy. The calibration type
// decides which message is unpacked and which client gets the update.
bool GrpcFreeMeasurementBackend::updateCalibrationComment(calibration::CalibrationResult result,
                                                          const QString& comment) {
    // Built on the calling thread, which is a pool thread when the history update runs.
    const auto settings = temporarySettingsController();
    std::string createdAt;
    switch (result.calib_type()) {
    case calibration::kPh: {
        setComment<proto::korvane::ds::phcal::PhCalibrationResultInfo>(result, comment, &createdAt);
        // The header's creation time is set to the calibration's completion time, so the updated
        // version is dated by the calibration and not by the edit of its comment.
        result.mutable_header()->set_createdatts(createdAt);
        proto::korvane::ds::phcal::PhCalibrationResultResponse reply;
        if (!phClient.UpdatePhCalibrationResult(result, &reply) || !reply.status().successfull()) {
            logging::logWarning() << "FreeMeasurement: pH calibration comment update failed";
        }
        // Success is read from the reply's status; the check above only logs. The device id in the
        // reply serves as the sensor uuid for the link.
        return relinkIfStored(reply.status().successfull(), *settings, reply.calibrationresult().device_id(),
                              reply.calibrationresult().header().itemversionuuid(), "pH");
    }
    case calibration::kCond: {
        setComment<proto::korvane::ds::condcal::CondCalibrationResultInfo>(result, comment, &createdAt);
        result.mutable_header()->set_createdatts(createdAt);
        proto::korvane::ds::condcal::CondCalibrationResultResponse reply;
        if (!condClient.UpdateCondCalibrationResult(result, &reply) || !reply.status().successfull()) {
            logging::logWarning() << "FreeMeasurement: conductivity calibration comment update failed";
        }
        return relinkIfStored(reply.status().successfull(), *settings, reply.calibrationresult().device_id(),
                              reply.calibrationresult().header().itemversionuuid(), "Conductivity");
    }
    case calibration::kLyr: {
        // Comment and time sit in lyr_calibration_details here, the time under the name ts, so the
        // setComment template does not fit.
        proto::korvane::ds::o2cal::LyrCalibrationResult info;
        result.calib_data().UnpackTo(&info);
        info.mutable_lyr_calibration_details()->set_comment(comment.toStdString());
        result.mutable_header()->set_createdatts(info.lyr_calibration_details().ts());
        result.mutable_calib_data()->PackFrom(info);
        return updateOxygen(result, *settings);
    }
    case calibration::kBod: {
        setComment<proto::korvane::ds::bodcal::BodCalibrationResultInfo>(result, comment, &createdAt);
        result.mutable_header()->set_createdatts(createdAt);
        return updateOxygen(result, *settings);
    }
    case calibration::kTurbidity: {
        // Turbidity changes only the comment: the header keeps its creation time and no version is
        // linked, so the reply's status is the whole result.
        proto::korvane::ds::measurement::vex::TurbidityCalibrationResultInfo info;
        result.calib_data().UnpackTo(&info);
        info.mutable_payload()->set_comment(comment.toStdString());
        result.mutable_calib_data()->PackFrom(info);
        proto::korvane::ds::turbcal::TurbCalibrationResultResponse reply;
        if (!turbClient.UpdateTurbCalibrationResult(result, &reply) || !reply.status().successfull()) {
            logging::logWarning() << "FreeMeasurement: turbidity calibration comment update failed";
        }
        return reply.status().successfull();
    }
    default:
        // Other calibration types are not sent anywhere and count as done, so they do not turn a
        // mixed selection into a failure.
        return true;
    }
}

}  // namespace

// Shared ownership lets a background save keep the backend alive until it has finished.
std::shared_ptr<IFreeMeasurementBackend> makeGrpcFreeMeasurementBackend() {
    return std::make_shared<GrpcFreeMeasurementBackend>();
}

}  // namespace korvane::sensor
