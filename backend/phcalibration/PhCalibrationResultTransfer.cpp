#include "PhCalibrationStateMachine.h"

#include "calibration/CalibrationManagerBase.h"
#include "dblayer/DbCalibrationManagement.h"
#include "sensors/VexSensors.h"

#include "logging/Logger.h"

#include "dto/SensorManagerRecords.h"

namespace korvane::phcal {

namespace cal = proto::korvane::ds::calibration;
namespace dto = tessaro::vex::dto;
using proto::korvane::ds::phcal::PhCalibrationResultInfo;

namespace {

PhCalibrationResultInfo resultInfo(const proto::korvane::ds::phcal::PhCalibrationInitRequest& request,
                                   const PhCalculatorResult& outcome, const std::string& now) {
    PhCalibrationResultInfo info;
    auto& payload = *info.mutable_payload();
    payload.set_username(request.username());
    payload.set_completedat(now);
    payload.mutable_device()->set_type(request.calideviceinfo().type());
    payload.mutable_device()->set_serial_no(request.calideviceinfo().serial_no());
    payload.set_bdefault(outcome.isDefault);
    payload.set_bvalid(outcome.valid);
    payload.set_nquality(outcome.quality);
    payload.set_dslope(outcome.slope);
    payload.set_doffset(outcome.offset);
    payload.set_buffersetname(outcome.buffersetName);
    payload.set_comment(outcome.comment);
    payload.set_bhmkcal(outcome.hmkCalibration);
    payload.set_bhmkactive(outcome.hmkActive);
    for (const auto& point : outcome.points) {
        auto& measurement = *payload.add_measurements();
        measurement.set_drefphvalue(point.refPh);
        measurement.set_dreftemperature(point.refTemperature);
        measurement.set_drawvalue(point.rawValue);
        measurement.set_dtemperature(point.temperature);
        measurement.set_bmanualtemperature(false);
    }
    return info;
}

dto::PhCalibrationDetailsDto detailsOf(const proto::korvane::ds::phcal::PhPayloadData& payload) {
    dto::PhCalibrationDetailsDto details;
    details.completedAt = payload.completedat();
    details.userName = payload.username();
    details.device.type = payload.device().type();
    details.device.serial_no = payload.device().serial_no();
    details.bDefault = payload.bdefault();
    details.bValid = payload.bvalid();
    details.nQuality = payload.nquality();
    details.dSlope = payload.dslope();
    details.dOffset = payload.doffset();
    details.buffersetName = payload.buffersetname();
    details.bHmkCal = payload.bhmkcal();
    details.bHmkActive = payload.bhmkactive();
    for (const auto& measurement : payload.measurements()) {
        dto::PhCalibMeasurementDto entry;
        entry.dRefPhValue = measurement.drefphvalue();
        entry.dRefTemperature = measurement.dreftemperature();
        entry.dRawValue = measurement.drawvalue();
        entry.dTemperature = measurement.dtemperature();
        entry.bManualTemperature = measurement.bmanualtemperature();
        details.measurements.push_back(entry);
    }
    return details;
}

}  // namespace

std::shared_ptr<cal::CalibrationResult> PhCalibrationStateMachine::buildResult(PhCalStateMachineContext& run) const {
    const std::string now = calib::currentTimeText();
    const auto request = run.getInitRequest();
    PhCalculatorResult outcome;
    run.getExecutor()->GetResult(outcome);

    auto result = std::make_shared<cal::CalibrationResult>();
    auto& header = *result->mutable_header();
    header.set_itemuuid(calib::newUuidText());
    header.set_itemversionuuid(calib::newUuidText());
    header.set_version("1");
    header.set_createdatts(now);
    header.set_editedatts(now);
    header.set_createdbyuseruuid(request->user_id());
    header.set_editedbyuseruuid(request->user_id());
    result->set_device_id(request->sensorid());
    result->set_calib_setting_version_id(request->calibration_settings_id());
    result->set_calib_type(cal::kPh);
    result->set_methodname("pH Calibration");
    result->set_username(request->username());
    result->mutable_calib_data()->PackFrom(resultInfo(*request, outcome, now));
    result->set_ismanualtemperaturecomp(request->ismanualtemperaturecomp());
    return result;
}

void PhCalibrationStateMachine::State_ResultReady_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<PhCalStateMachineContext>(base);
    if (!run) {
        reportFailure(*base, cal::kFailed, cal::kFailed_InternalError,
                      "pH Calibration result generation failed: Invalid context.");
        return;
    }
    run->setResult(buildResult(*run));
    run->clearStatus();
}

void PhCalibrationStateMachine::State_Transferring_TransferringResult_EnterCb(ContextPtr base) {
    const auto run = std::dynamic_pointer_cast<PhCalStateMachineContext>(base);
    if (!run) {
        reportFailure(*base, cal::kTransferring_ResultTransferFailed, cal::kFailed_InternalError,
                      "pH Calibration transfer failed: Invalid context.");
        return;
    }
    const auto result = run->getResult();
    PhCalibrationResultInfo info;
    result->calib_data().UnpackTo(&info);
    if (!run->isResultSentToSensor()) {
        if (!sendResultToSensor(*run, info)) return;
        run->setResultSentToSensor(true);
    }
    if (!attachSensorCalibrationId(*run, *result, info)) return;
    if (!run->isResultPersisted()) {
        if (!persistResult(*run, *result)) return;
        run->setResultPersisted(true);
    }
    run->clearStatus();
    TransitionToAsync(cal::kSucceeded);
}

bool PhCalibrationStateMachine::sendResultToSensor(PhCalStateMachineContext& run, const PhCalibrationResultInfo& info) {
    const auto status = run.getSensor()->SetpHCalibrationDetails(detailsOf(info.payload()));
    if (status == core::lib::measurement::vex::VexApiStatus::kSuccess) return true;
    run.setSensorCommErrorCode(static_cast<std::int32_t>(status));
    reportFailure(run, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
                  "pH Calibration result transfer failed: Failed to set calibration details to sensor.");
    return false;
}

// An empty list after the write fails like a failed read: the result stays unchanged.
bool PhCalibrationStateMachine::attachSensorCalibrationId(PhCalStateMachineContext& run, cal::CalibrationResult& result,
                                                          PhCalibrationResultInfo& info) {
    dto::CalibrationListDto list;
    const auto status = run.getSensor()->FetchCalibrationList(list);
    if (status != core::lib::measurement::vex::VexApiStatus::kSuccess || list.payload.empty()) {
        logging::logError() << "State_Transferring_TransferringResult_EnterCb: FetchCalibrationList error!";
        run.setSensorCommErrorCode(static_cast<std::int32_t>(status));
        reportFailure(run, cal::kTransferring_ResultTransferFailed, cal::kFailed_SensorCommunication,
                      "pH Calibration FetchCalibrationList failed.");
        return false;
    }
    result.set_sensor_calibration_internal_id(list.payload.front());
    info.mutable_payload()->set_calid(list.payload.front());
    info.mutable_payload()->set_ismanualtemperaturecomp(result.ismanualtemperaturecomp());
    result.mutable_calib_data()->PackFrom(info);
    return true;
}

bool PhCalibrationStateMachine::persistResult(PhCalStateMachineContext& run, const cal::CalibrationResult& result) {
    proto::korvane::ds::status::RequestStatus status;
    calibrationDb->AddNewCalibrationResult(result, &status);
    if (status.successfull()) return true;
    reportFailure(run, cal::kTransferring_ResultTransferFailed, cal::kFailed_ToPersistData,
                  calib::withStoreReason("pH Calibration result persist failed.", status));
    return false;
}

}  // namespace korvane::phcal
