/*
 * Builds the sentences that tell a reader what a stored log run lacks. cutNotice takes the stored
 * status, lets vex::logTimeline work out gaps and clock changes from the records, and adds one
 * translated sentence for each finding. The helpers only format numbers and times; nothing is kept
 * between calls.
 */
#include "frontend/measurement/LogSessionStatus.h"

#include "helpers/MeasurementLogTimeline.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane::frontend::logsession {

namespace {

// The samples the run took; for a run stored before the session kept them, those its method's
// time and interval ask for.
// A time that reads as no number or as more samples than an int holds gives none.
int plannedSamples(const proto::korvane::ds::measurementlog::MeasurementLogSessionData& data, int records) {
    // A stored count above zero wins. Otherwise 10 minutes at an interval of 5 s gives floor(10 *
    // 60 / 5) = 120. An interval of zero or less skips the division and leaves the count to the
    // records.
    int planned = data.plannedsamples();
    if (planned <= 0 && data.measureintervalseconds() > 0) {
        const double asked = std::floor(data.totaltimeminutes() * 60.0 / data.measureintervalseconds());
        // The range is tested before the cast, because casting a double that does not fit an int
        // is undefined.
        planned = std::isfinite(asked) && asked > 0 && asked <= std::numeric_limits<int>::max() ? static_cast<int>(asked)
                                                                                              : 0;
    }
    // Keeps the notice from claiming more samples held than planned: 10 planned and 12 records
    // give 12.
    return std::max(planned, records);
}

}  // namespace

// Any other status, an aborted run's included, gives false, so cutNotice names no gaps for it.
bool readsAsCut(const QString& status) { return status == kIncomplete || status == kRunning; }

namespace {

// Rounds to whole seconds without an exponent, so 119.6 reads as "120".
QString secondsText(double seconds) { return QString::number(seconds, 'f', 0); }

// The gaps a note names; the rest it counts.
constexpr std::size_t kNamedGaps = 5;

// "26 at 120–146 s, 3 after 300 s": how many samples are missing between which two times.
QString gapsText(const std::vector<vex::LogGap>& gaps) {
    QStringList items;
    for (const vex::LogGap& gap : gaps) {
        // Tested before a gap is added: of 8 gaps five are named and "3 more gaps" closes the
        // list. The unsigned subtraction cannot wrap, since a sixth gap exists here.
        if (std::size_t(items.size()) == kNamedGaps) {
            items << QCoreApplication::translate("korvane::frontend::logsession", "T_Log_VAR1_more_gaps",
                                                 "%1 more gaps")
                         .arg(gaps.size() - kNamedGaps);
            break;
        }
        // A gap without an end time has no later sample to name, so only its start is given. In
        // the closed form the count takes %1 first, then the two times fill %2 and %3.
        if (gap.toSeconds)
            items << QCoreApplication::translate("korvane::frontend::logsession", "T_Log_gap_VAR1_at_VAR2_to_VAR3_s",
                                                 "%1 at %2–%3 s")
                         .arg(gap.missing)
                         .arg(secondsText(gap.fromSeconds), secondsText(*gap.toSeconds));
        else
            items << QCoreApplication::translate("korvane::frontend::logsession", "T_Log_gap_VAR1_after_VAR2_s",
                                                 "%1 after %2 s")
                         .arg(gap.missing)
                         .arg(secondsText(gap.fromSeconds));
    }
    return items.join(QStringLiteral(", "));
}

// "10–11 s, 25–26 s": between which two times of the run the clock was set.
QString clockStepsText(const vex::LogTimeline& timeline) {
    QStringList items;
    for (int before : timeline.clockSetBefore) {
        // The index names the first sample after the clock change. With samples at 0, 5, 10 and 15
        // s, index 3 gives "10–15 s". Index 0 starts at 0 s; an index past the last sample ends at
        // the run's span or, without one, at the start time again.
        const double from = before > 0 ? timeline.seconds[std::size_t(before) - 1] : 0.0;
        const double to = before < int(timeline.seconds.size()) ? timeline.seconds[std::size_t(before)]
                                                                 : timeline.spanSeconds.value_or(from);
        items << QStringLiteral("%1–%2 s").arg(secondsText(from), secondsText(to));
    }
    return items.join(QStringLiteral(", "));
}

}  // namespace

QString cutNotice(const proto::korvane::ds::measurementlog::MeasurementLogSession& session,
                  const google::protobuf::RepeatedPtrField<proto::korvane::ds::measurementlog::MeasurementLogRecord>&
                      records) {
    const QString status = QString::fromStdString(session.status());
    const vex::LogTimeline timeline = vex::logTimeline(session, records);
    QStringList notes;
    if (status == kRunning)
        notes << QCoreApplication::translate("korvane::frontend::logsession", "T_Log_not_closed_holds_VAR1_samples",
                                              "This log was not closed: it holds %1 samples.")
                     .arg(records.size());
    if (status == kIncomplete)
        notes << QCoreApplication::translate("korvane::frontend::logsession", "T_Log_cut_holds_VAR1_of_VAR2_samples",
                                              "This log was cut: it holds %1 of %2 samples.")
                     .arg(records.size())
                     .arg(plannedSamples(session.data(), records.size()));
    if (readsAsCut(status) && !timeline.gaps.empty())
        notes << QCoreApplication::translate("korvane::frontend::logsession", "T_Log_samples_missing_VAR1",
                                              "Samples missing: %1.")
                     .arg(gapsText(timeline.gaps));
    // Not tied to the status: a completed or aborted run reports its clock changes too.
    if (!timeline.clockSetBefore.empty())
        notes << QCoreApplication::translate("korvane::frontend::logsession", "T_Log_clock_set_at_VAR1",
                            "The date and time were set during this run (at %1). Its times after the start follow the run's own time.")
                     .arg(clockStepsText(timeline));
    // Without notes the join gives an empty string.
    return notes.join(QLatin1Char(' '));
}

}  // namespace korvane::frontend::logsession
