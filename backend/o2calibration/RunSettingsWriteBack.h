#pragma once

#include "korvane_o2calibration_kept.pb.h"

#include "dto/RuntimeRecords.h"

#include <string>

namespace korvane::o2cal {

// What a run wrote onto a sensor's runtime settings.
using WrittenSettings = kept::Written;

// Notes the slope adjustment and t90 of a write going out; false when both were noted before.
bool noteWritten(WrittenSettings& written, const tessaro::vex::dto::LyrRuntimeSettingsDto& settings);
bool anyWritten(const WrittenSettings& written);
// Whether the run wrote this t90.
bool wroteT90(const WrittenSettings& written, double t90);

// How the settings a run found go back onto the sensor as it is now. Only what still holds a
// value the run wrote goes back: a write made since by someone else sets the settings together, so
// once one value the run wrote was replaced by one it did not write, none goes back. Onto another
// cap the slope adjustment is never written (it is that cap's own), only the t90 the run set.
struct WriteBack {
    bool write = false;
    // What to write (the sensor's settings now with the run's values replaced), when write.
    tessaro::vex::dto::LyrRuntimeSettingsDto settings;
    // What was found and what is written, in words for the user.
    std::string told;
};
WriteBack writeBackOf(const tessaro::vex::dto::LyrRuntimeSettingsDto& found,
                      const WrittenSettings& written, const tessaro::vex::dto::LyrRuntimeSettingsDto& now);

// settings, to be applied only while the sensor still holds now (its cap, slope adjustment and
// t90): a write decided on a read lands on nothing another client wrote since.
tessaro::vex::dto::LyrRuntimeSettingsDto heldOn(tessaro::vex::dto::LyrRuntimeSettingsDto settings,
                                                const tessaro::vex::dto::LyrRuntimeSettingsDto& now);

// How often a write refused for settings changed since its read is read and decided anew at once.
inline constexpr int kWriteBackDecisions = 3;

}  // namespace korvane::o2cal
