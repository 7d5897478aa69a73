#pragma once

#include "korvane_datastructures_measurementlog.pb.h"

#include <QString>

#include <optional>

// The states a log session is stored with, and what a stored run says of the samples it lacks.
namespace korvane::frontend::logsession {

inline const QString kRunning = QStringLiteral("RUNNING");
// Every sample of the run stored.
inline const QString kCompleted = QStringLiteral("COMPLETED");
// Samples left out or not taken by the backend: the run was cut.
inline const QString kIncomplete = QStringLiteral("INCOMPLETE");
// Cancelled by the user.
inline const QString kAborted = QStringLiteral("ABORTED");

// A stored run whose records may lack samples: stored as incomplete, or still running, as a run
// whose close has not reached the backend (the run is listed once stopped).
bool readsAsCut(const QString& status);

// Empty unless the session reads as cut; then, in the interface's language, that the run was cut
// and how many of its samples the records hold, or that it was not closed.
QString cutNotice(const proto::korvane::ds::measurementlog::MeasurementLogSession& session, int records);

// A record's time after the session's start in seconds, as the log's files give it; none where
// either time cannot be read.
std::optional<double> recordSeconds(const proto::korvane::ds::measurementlog::MeasurementLogSessionData& session,
                                    const proto::korvane::ds::measurementlog::MeasurementLogRecord& record);

}  // namespace korvane::frontend::logsession
