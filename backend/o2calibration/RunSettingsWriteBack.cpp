/*
 * Works out how settings that a run wrote onto a sensor are taken back. noteWritten collects the
 * written values without duplicates; writeBackOf later compares them with the settings found
 * before the run and those on the sensor now, and returns what to write along with a text for the
 * user. heldOn adds the values a write depends on. Slope adjustments and t90 values are compared
 * with one shared tolerance, and nothing here talks to a sensor or keeps state between calls.
 */
#include "RunSettingsWriteBack.h"

#include "dto/RuntimeRecords.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace korvane::o2cal {

namespace dto = tessaro::vex::dto;

namespace {

// The sensor keeps its settings in single precision.
bool same(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b)); }

template <typename Values>
bool holds(const Values& values, double value) {
    for (const double v : values) {
        if (same(v, value)) return true;
    }
    return false;
}

// added is set but never reset, so one flag can collect the outcome of several calls.
template <typename Values>
void note(Values& values, double value, bool& added) {
    if (holds(values, value)) return;
    values.Add(value);
    added = true;
}

}  // namespace

bool noteWritten(WrittenSettings& written, const dto::LyrRuntimeSettingsDto& settings) {
    bool added = false;
    note(*written.mutable_slope_adjust(), settings.slopeAdjust, added);
    note(*written.mutable_t90(), settings.t90, added);
    return added;
}

dto::LyrRuntimeSettingsDto heldOn(dto::LyrRuntimeSettingsDto settings, const dto::LyrRuntimeSettingsDto& now) {
    settings.held = dto::LyrHeldSettings{now.capSerial, now.slopeAdjust, now.t90};
    return settings;
}

bool wroteT90(const WrittenSettings& written, double t90) { return holds(written.t90(), t90); }

bool anyWritten(const WrittenSettings& written) { return written.slope_adjust_size() > 0 || written.t90_size() > 0; }

WriteBack writeBackOf(const dto::LyrRuntimeSettingsDto& found, const WrittenSettings& written,
                      const dto::LyrRuntimeSettingsDto& now) {
    const bool sameCap = now.capSerial == found.capSerial;
    const bool slopeRuns = sameCap && holds(written.slope_adjust(), now.slopeAdjust);
    const bool t90Runs = holds(written.t90(), now.t90);
    // Without a noted value there is nothing that could have been replaced, hence the size checks
    // here and for the t90.
    const bool slopeSetSince = sameCap && written.slope_adjust_size() > 0 && !slopeRuns;
    const bool t90SetSince = written.t90_size() > 0 && !t90Runs;
    // Onto another cap only the t90 is the sensor's of before the run.
    const bool asFound = same(now.t90, found.t90) && (!sameCap || same(now.slopeAdjust, found.slopeAdjust));

    WriteBack back;
    back.settings = now;
    // Found 1.0 and 60, written 1.1 and 30: if the same cap now has 1.1 and 30, both go back. If
    // it has 1.1 and 45, the t90 was set since, and the slope adjustment stays too.
    if (!asFound && !slopeSetSince && !t90SetSince) {
        if (slopeRuns) back.settings.slopeAdjust = found.slopeAdjust;
        if (t90Runs) back.settings.t90 = found.t90;
        back.write = !same(back.settings.slopeAdjust, now.slopeAdjust) || !same(back.settings.t90, now.t90);
    }
    // The settings as they stand after the write-back, or as they are now if nothing is written.
    const dto::LyrRuntimeSettingsDto& left = back.settings;
    std::ostringstream told;
    if (!sameCap) {
        told << "Sensor cap change detected (cap \"" << found.capSerial << "\" at the start, \"" << now.capSerial
             << "\" now). ";
    }
    told << "The sensor had slope adjustment " << now.slopeAdjust << " and t90 " << now.t90 << " s";
    if (asFound) {
        told << ", as before the run: nothing is written back.";
    } else if (back.write) {
        told << "; written back: ";
        if (sameCap) told << "slope adjustment " << left.slopeAdjust << ", ";
        told << "t90 " << left.t90 << " s.";
    } else if (slopeSetSince || t90SetSince) {
        told << ", set since the run wrote its own: they stay.";
    } else {
        told << ": nothing of the run's is on it.";
    }
    if (!sameCap) {
        told << " The sensor has t90 " << left.t90 << " s and slope adjustment " << left.slopeAdjust
             << "; the slope adjustment of the cap now fitted is set by its calibration.";
    }
    back.told = told.str();
    return back;
}

}  // namespace korvane::o2cal
