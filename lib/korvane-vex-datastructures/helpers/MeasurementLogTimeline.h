#pragma once

#include <optional>
#include <vector>

#include "korvane_datastructures_measurementlog.pb.h"

// Where a logger run's records lie on the run's own time, in the order they were taken: the
// one reading of the record times and the run's span behind its chart, files and notes.
namespace korvane::vex {

// Samples the records leave out between two times of the run (seconds after its start).
struct LogGap {
    double fromSeconds = 0;             // the stored sample before (0: the start)
    std::optional<double> toSeconds;    // the stored sample after, the finish, or none: unknown
    int missing = 0;
};

struct LogTimeline {
    // Each record's seconds after the start: the run's own time stored with it; for a record
    // stored without it, its stored time less the start's, or its place in the interval grid
    // where either cannot be read. Never below 0 nor below the record before.
    std::vector<double> seconds;
    // Every record's time was read (none stands on the interval grid).
    bool timesRead = true;
    // Start to finish on the run's own time where stored, else by the stored times (none where
    // they cannot be read); never below the last record's.
    std::optional<double> spanSeconds;
    // Where the records' seconds leave out samples of the interval, in order; the samples the
    // run took but the records lack and the interior gaps do not hold form a last gap to the
    // finish. None unless every record's time was read.
    std::vector<LogGap> gaps;
    // The indices of the records before which the date and time were set (the number of
    // records: before the finish), where the clock and the run's own time part by more than
    // kClockStepSeconds between two samples.
    std::vector<int> clockSetBefore;
};

inline constexpr double kClockStepSeconds = 2.0;

LogTimeline logTimeline(const proto::korvane::ds::measurementlog::MeasurementLogSession& session,
                        const google::protobuf::RepeatedPtrField<proto::korvane::ds::measurementlog::MeasurementLogRecord>&
                            records);

}  // namespace korvane::vex
