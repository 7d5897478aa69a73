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

// In the interface's language, what a stored run's records lack and where the clock was set
// during it: that the run was cut and how many of its samples the records hold (or that it was
// not closed), where the samples are missing, and where the date and time were set. Empty for a
// run that holds every sample on a steady clock.
QString cutNotice(const proto::korvane::ds::measurementlog::MeasurementLogSession& session,
                  const google::protobuf::RepeatedPtrField<proto::korvane::ds::measurementlog::MeasurementLogRecord>&
                      records);

}  // namespace korvane::frontend::logsession
