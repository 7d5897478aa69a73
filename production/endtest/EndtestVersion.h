#pragma once

#include <QString>

namespace korvane::tools::prod {

// The version of kvn_factoryprobe, reported by the application and by GET_CLI_VERSION.
inline constexpr int ENDTEST_VERSION_MAJOR = 2;
inline constexpr int ENDTEST_VERSION_MINOR = 2;
inline constexpr int ENDTEST_VERSION_PATCH = 4;

inline QString EndtestVersionText() {
    return QString("%1.%2.%3")
        .arg(ENDTEST_VERSION_MAJOR)
        .arg(ENDTEST_VERSION_MINOR)
        .arg(ENDTEST_VERSION_PATCH);
}

}  // namespace korvane::tools::prod
