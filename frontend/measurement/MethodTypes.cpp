#include "frontend/measurement/MethodTypes.h"

#include "constants/PredefinedRecords.h"
#include "frontend/clients/MethodSettingServiceClient.h"
#include "frontend/measurement/MethodExecutionHost.h"

namespace korvane::frontend::methods {

const QString DATA_LOGGER = QString::fromStdString(korvane::constants::METHOD_DATA_LOGGER_NAME);

int methodKindFromType(const QString& type) {
    using Host = korvane::sensor::MethodExecutionHost;
    if (type == LYR_CHECK) return Host::LyrCheck;
    if (type == FREE_MEASUREMENT) return Host::FreeMeasurement;
    if (type == GENERIC) return Host::MeasurementLogger;
    return Host::RidUrid;
}

std::optional<proto::korvane::ds::methodsetting::MethodSetting> fetchMethodSetting(MethodSettingServiceClient& client,
                                                                                  const QString& uuid) {
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(uuid.toStdString());
    proto::korvane::ds::common::GenericResponse reply;
    if (!client.GetASpecificMethodSetting(id, &reply) || !reply.status().successfull()) return std::nullopt;
    proto::korvane::ds::methodsetting::MethodSetting setting;
    if (!reply.data().UnpackTo(&setting)) return std::nullopt;
    return setting;
}

}  // namespace korvane::frontend::methods
