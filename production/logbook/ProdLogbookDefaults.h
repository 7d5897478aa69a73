#pragma once

#include <cstdint>
#include <string>

namespace korvane::tools::prod {

// The one production logbook of the device and the settings every writer uses.
inline const std::string PROD_LOGBOOK_PATH = "/mnt/emmc_config/prod_log/kvn-factorylog.log";
inline constexpr std::uint64_t PROD_LOGBOOK_ROTATION_BYTES = 524288;
inline constexpr std::int64_t PROD_LOGBOOK_LOCK_TIMEOUT_MS = 1000;

}  // namespace korvane::tools::prod
