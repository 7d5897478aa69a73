#include "frontend/measurement/SensorCalibrationSnapshot.h"

#include "calculation/OxygenCalculation.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "korvane_datastructures_sensorsettings.pb.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <google/protobuf/empty.pb.h>
#include <google/protobuf/util/json_util.h>

namespace korvane::sensor {

namespace {

namespace common = proto::korvane::ds::common;
namespace measurement = proto::korvane::ds::measurement;
namespace sensorsetting = proto::korvane::ds::sensorsetting;
namespace sm = proto::korvane::ds::sensorsmessages;
namespace vex = proto::korvane::ds::measurement::vex;
using logging::logError;
using logging::logWarning;

using ListRpc = bool (VexMeasurementResultsServiceClient::*)(const common::UniqueID&, common::UniqueIDListResponse*);

}  // namespace

struct SensorCalibrationSnapshot::TypeRow {
    sm::SENSOR_TYPE type;
    ListRpc listRpc;
    const char* listFailure;
    bool turbidity;
};

SensorCalibrationSnapshot::SensorCalibrationSnapshot() : resultsClient(utils::grpc::backendTarget()) {}

namespace {

// The settings message of the request: empty but for the sensor id.
template <class Settings>
google::protobuf::Any settingsFor(const std::string& sensorId) {
    Settings settings;
    settings.mutable_sensor_setting_info()->set_unique_id(sensorId);
    google::protobuf::Any any;
    any.PackFrom(settings);
    return any;
}

}  // namespace

bool SensorCalibrationSnapshot::isCalibrationInDatabase(const common::UniqueIDListResponse& list) {
    if (list.uuids().empty()) {
        logWarning() << "SensorCalibrationSnapshot::calibration list empty !";
        return false;
    }
    common::UniqueID id;
    id.set_uuid(list.uuids(0));
    common::UniqueIDResponse reply;
    if (!resultsClient.GetCalibrationUUIDFromSensorInternalId(id, &reply)) return false;
    return reply.status().successfull();
}

void SensorCalibrationSnapshot::storeCalibration(const google::protobuf::Message& info, measurement::Result* result) {
    google::protobuf::util::JsonPrintOptions options;
    options.add_whitespace = true;
    options.always_print_primitive_fields = true;
    options.preserve_proto_field_names = true;
    std::string json;
    if (!google::protobuf::util::MessageToJsonString(info, &json, options).ok()) {
        logError() << "ConvertProtoMessageToJsonString: proto to json conversion failed !";
    }
    result->mutable_calibrationresult()->mutable_calibrationdata()->mutable_calib_data()->PackFrom(info);
    result->mutable_calibrationresult()->set_jsoncalibresult(json);
}

namespace {

// Steps common to every type: ask for the calibration data, unpack it, read the calibration list
// and whether its first entry is in the database; false when the data was refused.
template <class Settings, class Info>
bool readCalibration(VexMeasurementResultsServiceClient& client, sm::SENSOR_TYPE type, const std::string& sensorId,
                     bool turbidity, Info* info) {
    sensorsetting::SensorSettingsPayload payload;
    payload.set_sensor_type(type);
    *payload.mutable_sensor_setting() = settingsFor<Settings>(sensorId);
    common::GenericResponse reply;
    // A refused reply gives no snapshot, for every type alike.
    if (!client.GetSensorCalibrationData(payload, &reply) || !reply.status().successfull()) {
        logError() << (turbidity ? "SensorCalibrationSnapshot::GetSensorCalibrationData (turbidity) failed !"
                                 : "SensorCalibrationSnapshot::GetSensorCalibrationData grpc call failed !");
        return false;
    }
    if (reply.has_data()) reply.data().UnpackTo(info);
    return true;
}

}  // namespace

bool SensorCalibrationSnapshot::fetchTyped(const TypeRow& row, const std::string& sensorId,
                                           measurement::Result* result) {
    auto listAndCheck = [&]() {
        common::UniqueID id;
        id.set_uuid(sensorId);
        common::UniqueIDListResponse list;
        if (!(resultsClient.*row.listRpc)(id, &list) || !list.status().successfull()) {
            logError() << row.listFailure;
        }
        return isCalibrationInDatabase(list);
    };
    switch (row.type) {
    case sm::TYPE_PH: {
        proto::korvane::ds::phcal::PhCalibrationResultInfo info;
        if (!readCalibration<sensorsetting::SensorSettingsPh>(resultsClient, row.type, sensorId, false, &info)) return false;
        info.mutable_payload()->set_foundindb(listAndCheck());
        storeCalibration(info, result);
        return true;
    }
    case sm::TYPE_LYR: {
        vex::LyrCalibrationDetails info;
        if (!readCalibration<sensorsetting::SensorSettingsLyr>(resultsClient, row.type, sensorId, false, &info)) return false;
        info.set_found_in_db(listAndCheck());
        const int level = calculation::rateLyrSlopeAdjust(static_cast<float>(info.slope()));
        info.set_quality(info.is_default() ? 0.0 : static_cast<double>(level));
        storeCalibration(info, result);
        return true;
    }
    case sm::TYPE_RALVIX: {
        vex::AirPressureResponse pressure;
        if (measurementClient.GetCurrentAirPressure(&pressure) && pressure.status().successfull()) {
            result->set_airpressurembar(pressure.air_pressure().pressure_in_mbar());
        } else {
            logWarning() << "SensorCalibrationSnapshot::GetCurrentAirPressure failed !";
        }
        proto::korvane::ds::bodcal::BodCalibrationResultInfo info;
        if (!readCalibration<sensorsetting::SensorSettingsBod>(resultsClient, row.type, sensorId, false, &info)) return false;
        info.mutable_payload()->set_foundindb(listAndCheck());
        storeCalibration(info, result);
        return true;
    }
    case sm::TYPE_CONDUCTIVITY: {
        proto::korvane::ds::condcal::CondCalibrationResultInfo info;
        if (!readCalibration<sensorsetting::SensorSettingsConductivity>(resultsClient, row.type, sensorId, false, &info))
            return false;
        info.mutable_payload()->set_foundindb(listAndCheck());
        storeCalibration(info, result);
        return true;
    }
    default: {
        vex::TurbidityCalibrationResultInfo info;
        if (!readCalibration<sensorsetting::SensorSettingsTurbidity>(resultsClient, row.type, sensorId, true, &info))
            return false;
        info.mutable_payload()->set_found_in_db(listAndCheck());
        storeCalibration(info, result);
        return true;
    }
    }
}

bool SensorCalibrationSnapshot::fetch(const QString& sensorId, const QString& sensorType, measurement::Result* result) {
    if (result == nullptr) return false;
    using C = VexMeasurementResultsServiceClient;
    static const std::pair<const char*, TypeRow> rows[] = {
        {"pH", {sm::TYPE_PH, &C::FetchpHCalibrationList, "SensorCalibrationSnapshot::FetchpHCalibrationList interface failed !", false}},
        {"LYR_Oxygen", {sm::TYPE_LYR, &C::FetchO2CalibrationList, "SensorCalibrationSnapshot::FetchO2CalibrationList interface failed !", false}},
        {"Ralvix_Oxygen", {sm::TYPE_RALVIX, &C::FetchBODCalibrationList, "SensorCalibrationSnapshot::FetchBODCalibrationList interface failed !", false}},
        {"Conductivity", {sm::TYPE_CONDUCTIVITY, &C::FetchCondCalibrationList, "SensorCalibrationSnapshot::FetchCondCalibrationList interface failed !", false}},
        {"Turbidity", {sm::TYPE_TURBIDITY, &C::FetchTurbCalibrationList, "SensorCalibrationSnapshot::FetchTurbCalibrationList interface failed !", true}},
    };
    for (const auto& [name, row] : rows) {
        if (sensorType == QLatin1String(name)) return fetchTyped(row, sensorId.toStdString(), result);
    }
    return false;
}

}  // namespace korvane::sensor
