/*
 * Places the records of a logger run on a time axis that starts at 0, then looks for left-out
 * samples and clock changes. A first pass gives each record a time from its elapsed milliseconds,
 * its stored time or the interval grid, and collects pairs of run time and displayed time. The
 * span follows, since it must not end before the last record. The clock check then works on the
 * pairs, and the gap search on the finished times and span.
 */
#include "helpers/MeasurementLogTimeline.h"

#include "constants/ReportLabels.h"
#include "utils/DateTimeUtils.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace korvane::vex {

namespace {

namespace pb = proto::korvane::ds::measurementlog;

QDateTime instantOf(const std::string& text) { return utils::storedTimeInstant(QString::fromStdString(text)); }

// A moment of the run on both clocks: the run's own seconds and what the interface's clock showed.
struct Moment {
    // None for a record without elapsed milliseconds; clockSteps skips such a moment.
    std::optional<double> own;
    QDateTime shown;
};

// The samples of the interval a stretch of the run's own time leaves out between two stored
// samples; a sample up to half an interval late counts as on time.
int missingWithin(double seconds, double interval) {
    // With an interval of 10 s, a stretch of 15 s gives floor(1.9) - 1 = 0 missing, 17 s gives 1
    // and 30 s gives 2. The lower limit catches short stretches: 4 s would give -1. The interval
    // must be above zero.
    return std::max(0, static_cast<int>(std::floor(seconds / interval + 0.4)) - 1);
}

std::vector<int> clockSteps(const std::vector<Moment>& moments) {
    std::vector<int> steps;
    const Moment* before = nullptr;
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const Moment& moment = moments[i];
        if (!moment.own || !moment.shown.isValid()) continue;
        if (before) {
            const double shown = before->shown.msecsTo(moment.shown) / 1000.0;
            // Compares how far each clock moved since the last usable moment, so one change is
            // reported once and setting the clock back counts too. Moment 0 is the start, so
            // moment i is record i - 1, and the finish yields the number of records. If the
            // display moves 3610 s while the run moves 10 s, the difference of 3600 s is a step.
            if (std::fabs(shown - (*moment.own - *before->own)) > kClockStepSeconds) steps.push_back(int(i) - 1);
        }
        before = &moment;
    }
    return steps;
}

// A run that holds every sample it took has no gaps; a cut run's gaps hold no more than it lacks.
std::vector<LogGap> gapsOf(const std::vector<double>& seconds, std::optional<double> span, double interval,
                           int planned) {
    std::vector<LogGap> gaps;
    // Without a planned count the limit is the largest int, so interior gaps are not capped and no
    // final gap is added.
    const int lacking = planned > 0 ? planned - static_cast<int>(seconds.size()) : std::numeric_limits<int>::max();
    int found = 0;
    double before = 0;
    for (double at : seconds) {
        const int missing = std::min(missingWithin(at - before, interval), lacking - found);
        if (missing > 0) {
            gaps.push_back({before, at, missing});
            found += missing;
        }
        before = at;
    }
    // With an interval of 10, 10 planned samples and records at 10, 20, 50 and 60, 6 are lacking.
    // The gap from 20 to 50 takes 2, and the other 4 form the gap from 60 to the finish.
    if (planned > 0 && lacking > found) gaps.push_back({before, span, lacking - found});
    return gaps;
}

}  // namespace

LogTimeline logTimeline(const pb::MeasurementLogSession& session,
                        const google::protobuf::RepeatedPtrField<pb::MeasurementLogRecord>& records) {
    const pb::MeasurementLogSessionData& data = session.data();
    const double interval = data.measureintervalseconds() > 0 ? data.measureintervalseconds()
                                                              : constants::MEASUREMENT_LOG_DEFAULT_INTERVAL_SECONDS;
    const QDateTime start = instantOf(data.startedatts());
    LogTimeline timeline;
    std::vector<Moment> moments{{0.0, start}};
    double latest = 0;
    for (int i = 0; i < records.size(); ++i) {
        const pb::MeasurementLogRecordData& record = records.Get(i).data();
        const QDateTime stamped = instantOf(records.Get(i).recordedatts());
        // The grid place is the starting value: the first record lies one interval after the
        // start, so at 60 s the third stands at 180.
        double at = static_cast<double>(i + 1) * interval;
        if (record.has_elapsedms()) at = static_cast<double>(record.elapsedms()) / 1000.0;
        else if (start.isValid() && stamped.isValid()) at = start.msecsTo(stamped) / 1000.0;
        else timeline.timesRead = false;
        latest = std::max(latest, at);
        // Stores the running maximum, so times of 30 and then 20 become 30 and 30, and the gap
        // search never sees a negative stretch.
        timeline.seconds.push_back(latest);
        moments.push_back({record.has_elapsedms() ? std::optional<double>(at) : std::nullopt,
                           instantOf(record.takenatts())});
    }
    // A run without a stored finish ends at its last record's stored time; the empty test keeps
    // the index from becoming -1.
    const std::string finish = !data.finishedatts().empty() || records.empty()
                                   ? data.finishedatts()
                                   : records.Get(records.size() - 1).recordedatts();
    const QDateTime finished = instantOf(finish);
    if (data.has_durationms()) {
        timeline.spanSeconds = std::max(static_cast<double>(data.durationms()) / 1000.0, latest);
        moments.push_back({timeline.spanSeconds, instantOf(data.finishedatts())});
    } else if (start.isValid() && finished.isValid()) {
        timeline.spanSeconds = std::max(start.msecsTo(finished) / 1000.0, latest);
    }
    timeline.clockSetBefore = clockSteps(moments);
    // A time taken from the grid is only assumed, so a single one turns the gap search off for the
    // whole run.
    if (timeline.timesRead) timeline.gaps = gapsOf(timeline.seconds, timeline.spanSeconds, interval, data.plannedsamples());
    return timeline;
}

}  // namespace korvane::vex
