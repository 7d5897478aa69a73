#pragma once

#include <map>
#include <string>

namespace korvane::frontend {

// What every calibration-setting change writes into the audit trail: its event, its item and
// the six detail keys, each with "-".
inline constexpr const char* CALIBRATION_SETTINGS_UPDATE_EVENT = "Calibration Settings Update";
inline constexpr const char* CALIBRATION_AUDIT_ITEM = "Calibration";

inline std::map<std::string, std::string> calibrationSettingAuditDetails() {
    return {{"Status", "-"},         {"Sensor ID", "-"},      {"Cal. Version", "-"},
            {"Buffer Set with VersionCal", "-"}, {"UUID Calmethod", "-"}, {"Comment", "-"}};
}

}  // namespace korvane::frontend
