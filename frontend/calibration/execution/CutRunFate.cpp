#include "frontend/calibration/execution/CutRunFate.h"
#include "utils/DateTimeUtils.h"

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

std::optional<CutRunFate> fateOfKeptResults(const proto::korvane::ds::calibration::KeptResultFatesResponse& reply) {
    using Fate = proto::korvane::ds::calibration::KeptResultFate;
    // The strongest word of any result kept since the run began.
    bool kept = false, setAside = false, notTaken = false;
    for (const Fate& fate : reply.fates()) {
        if (fate.fate() == Fate::STORED)
            return fate.elsewhere_in_force() ? CutRunFate::StoredElsewhereInForce : CutRunFate::Stored;
        kept = kept || fate.fate() == Fate::KEPT;
        setAside = setAside || fate.fate() == Fate::SET_ASIDE;
        notTaken = notTaken || fate.fate() == Fate::NOT_TAKEN;
    }
    if (kept) return CutRunFate::NotKnownYet;
    if (setAside) return CutRunFate::SetAside;
    if (notTaken) return CutRunFate::Dropped;
    return std::nullopt;
}

namespace {

// Whether the history holds a calibration of the run's sensor made since the run began; empty
// when it could not be read.
std::optional<bool> historyHolds(const CalibrationRunNote& run) {
    const std::string target = korvane::utils::grpc::backendTarget();
    VexMeasurementResultsServiceClient results(target);
    proto::korvane::ds::measurement::ResultFilters filters;
    // The sensor writes whole seconds: a result of the run's first second counts.
    filters.set_datafrom(run.startedAt.addSecs(-1).toString(kBoundFormat).toStdString());
    filters.set_datato(QDateTime::currentDateTimeUtc().addDays(1).toString(kBoundFormat).toStdString());
    filters.set_datatype(kCalibrationData);
    filters.set_page_limit(kRowsLooked);
    proto::korvane::ds::measurement::UniqueRsultsListResponse list;
    if (!results.GetFilterMeasurementResult(filters, &list) || !list.status().successfull()) return std::nullopt;
    SensorSettingsSerivceClient settings(target);
    for (const auto& entry : list.uniqueresult()) {
        if (!entry.iscal()) continue;
        proto::korvane::ds::common::UniqueID id;
        id.set_uuid(entry.uuid());
        proto::korvane::ds::common::GenericResponse reply;
        if (!settings.GetASpecificCalibrationResult(id, &reply) || !reply.status().successfull())
            return std::nullopt;
        proto::korvane::ds::calibration::CalibrationResult result;
        if (reply.data().UnpackTo(&result) && QString::fromStdString(result.device_id()) == run.sensorId) return true;
    }
    return false;
}

// A run the backend held that no interface noted (its start is not known): the history cannot tell
// its result from an earlier one, so the sensor's result kept last answers for it. A run whose
// transfer never began wrote nothing into the sensor's calibration.
CutRunFate readUntimedCutRunFate(const CutRunQuestion& question) {
    const CalibrationRunNote& run = question.run;
    if (!run.transferBegun) return CutRunFate::NotTaken;
    if (!question.keptResults) return CutRunFate::NotKnownYet;
    proto::korvane::ds::calibration::KeptResultFatesRequest request;
    request.set_sensor_id(run.sensorId.toStdString());
    proto::korvane::ds::calibration::KeptResultFatesResponse kept;
    if (!question.keptResults(request, &kept)) return CutRunFate::Unreadable;
    const proto::korvane::ds::calibration::KeptResultFate* latest = nullptr;
    QDateTime latestAt;
    for (const auto& fate : kept.fates()) {
        const QDateTime at = korvane::utils::storedTimeInstant(QString::fromStdString(fate.kept_at()));
        if (!latest || (at.isValid() && (!latestAt.isValid() || at > latestAt))) {
            latest = &fate;
            latestAt = at;
        }
    }
    if (!latest) return question.noneKeptMeansNotTaken ? CutRunFate::NotTaken : CutRunFate::NotKnownYet;
    proto::korvane::ds::calibration::KeptResultFatesResponse one;
    *one.add_fates() = *latest;
    return fateOfKeptResults(one).value_or(CutRunFate::NotKnownYet);
}

}  // namespace

CutRunFate readCutRunFate(const CutRunQuestion& question) {
    const CalibrationRunNote& run = question.run;
    if (!run.startedAt.isValid()) return readUntimedCutRunFate(question);
    // The kept results first: one the run's own transfer stores leaves them only once stored.
    proto::korvane::ds::calibration::KeptResultFatesRequest request;
    request.set_sensor_id(run.sensorId.toStdString());
    request.set_since(run.startedAt.toUTC().addSecs(-1).toString(Qt::ISODateWithMs).toStdString());
    proto::korvane::ds::calibration::KeptResultFatesResponse kept;
    const bool keptAnswered = question.keptResults && question.keptResults(request, &kept);
    std::optional<CutRunFate> keptFate = keptAnswered ? fateOfKeptResults(kept) : std::nullopt;
    // A run whose transfer never began wrote nothing into the sensor: a record set aside since it
    // began (oxygen keeps one from the start) held no result of it.
    if (keptFate == CutRunFate::SetAside && !run.transferBegun) keptFate.reset();
    // A stored fate also says which calibration the sensor measures with.
    if (keptFate == CutRunFate::Stored || keptFate == CutRunFate::StoredElsewhereInForce) return *keptFate;
    const std::optional<bool> stored = historyHolds(run);
    if (!stored) return CutRunFate::Unreadable;
    if (*stored) return CutRunFate::Stored;
    if (!keptAnswered) return question.keptResults ? CutRunFate::Unreadable
                                                   : (run.transferBegun ? CutRunFate::NotKnownYet : CutRunFate::NotTaken);
    if (keptFate) return *keptFate;
    if (question.noneKeptMeansNotTaken) return CutRunFate::NotTaken;
    return run.transferBegun ? CutRunFate::NotKnownYet : CutRunFate::NotTaken;
}

}  // namespace korvane::frontend
