#include "frontend/calibration/execution/CutRunFate.h"

#include "frontend/clients/SensorSettingsSerivceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "korvane_datastructures_calibration.pb.h"
#include "utils/grpc/ClientChannel.h"

namespace korvane::frontend {

namespace {
const QString kBoundFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000");
constexpr int kCalibrationData = 1;
// Calibrations stored since a run began: few, of every sensor.
constexpr unsigned kRowsLooked = 50;
}  // namespace

CutRunFate readCutRunFate(const CalibrationRunNote& run) {
    const std::string target = korvane::utils::grpc::backendTarget();
    VexMeasurementResultsServiceClient results(target);
    proto::korvane::ds::measurement::ResultFilters filters;
    // The sensor writes whole seconds: a result of the run's first second counts.
    filters.set_datafrom(run.startedAt.addSecs(-1).toString(kBoundFormat).toStdString());
    filters.set_datato(QDateTime::currentDateTimeUtc().addDays(1).toString(kBoundFormat).toStdString());
    filters.set_datatype(kCalibrationData);
    filters.set_page_limit(kRowsLooked);
    proto::korvane::ds::measurement::UniqueRsultsListResponse list;
    if (!results.GetFilterMeasurementResult(filters, &list) || !list.status().successfull())
        return CutRunFate::Unreadable;
    SensorSettingsSerivceClient settings(target);
    for (const auto& entry : list.uniqueresult()) {
        if (!entry.iscal()) continue;
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(entry.uuid());
        proto::korvane::ds::common::GenericResponse reply;
        if (!settings.GetASpecificCalibrationResult(id, &reply) || !reply.status().successfull())
            return CutRunFate::Unreadable;
        proto::korvane::ds::calibration::CalibrationResult result;
        if (reply.data().UnpackTo(&result) && QString::fromStdString(result.device_id()) == run.sensorId)
            return CutRunFate::Stored;
    }
    return run.transferBegun ? CutRunFate::NotKnownYet : CutRunFate::NotTaken;
}

}  // namespace korvane::frontend
