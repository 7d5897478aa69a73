// Power-board configuration files as the command line tool reads them, and the messages it
// would send of what they set.
#include "BulpConfiguration.h"
#include "MessageBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BulpConfig config;
    std::string error;
    if (!korvane::wirecli::parseBulpConfiguration(std::string(reinterpret_cast<const char*>(data), size), config, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    TrmBULPSetTimerValues readBack;
    if (config.has_timer_intervals() &&
        !korvane::intermodule::FromBytes(korvane::intermodule::ToBytes(config.timer_intervals()), readBack))
        __builtin_trap();
    if (config.has_always_on()) (void)korvane::intermodule::ToBytes(config.always_on());
    return 0;
}
