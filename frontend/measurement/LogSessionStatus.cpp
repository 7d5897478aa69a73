#include "frontend/measurement/LogSessionStatus.h"

#include "frontend/core/services/StoredTime.h"

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane::frontend::logsession {

namespace {

// The samples the run took; for a run stored before the session kept them, those its method's
// time and interval ask for.
// A time that reads as no number or as more samples than an int holds gives none.
int plannedSamples(const proto::korvane::ds::measurementlog::MeasurementLogSessionData& data, int records) {
    int planned = data.plannedsamples();
    if (planned <= 0 && data.measureintervalseconds() > 0) {
        const double asked = std::floor(data.totaltimeminutes() * 60.0 / data.measureintervalseconds());
        planned = std::isfinite(asked) && asked > 0 && asked <= std::numeric_limits<int>::max() ? static_cast<int>(asked)
                                                                                              : 0;
    }
    return std::max(planned, records);
}

}  // namespace

bool readsAsCut(const QString& status) { return status == kIncomplete || status == kRunning; }

QString cutNotice(const proto::korvane::ds::measurementlog::MeasurementLogSession& session, int records) {
    const QString status = QString::fromStdString(session.status());
    if (status == kRunning)
        return QCoreApplication::translate("korvane::frontend::logsession", "T_Log_not_closed_holds_VAR1_samples",
                                           "This log was not closed: it holds %1 samples.")
            .arg(records);
    if (status != kIncomplete) return {};
    return QCoreApplication::translate("korvane::frontend::logsession", "T_Log_cut_holds_VAR1_of_VAR2_samples",
                                       "This log was cut: it holds %1 of %2 samples.")
        .arg(records)
        .arg(plannedSamples(session.data(), records));
}

std::optional<double> recordSeconds(const proto::korvane::ds::measurementlog::MeasurementLogSessionData& session,
                                    const proto::korvane::ds::measurementlog::MeasurementLogRecord& record) {
    const QDateTime start = storedTimeInstant(QString::fromStdString(session.startedatts()));
    const QDateTime at = storedTimeInstant(QString::fromStdString(record.recordedatts()));
    if (!start.isValid() || !at.isValid()) return std::nullopt;
    return double(start.msecsTo(at)) / 1000.0;
}

}  // namespace korvane::frontend::logsession
