#include <ctime>

#include <cerrno>

#include "Helper.h"
#include "frontend/core/services/SystemdServiceHandler.h"

namespace korvane::tools::prod {

namespace {

constexpr int kUnitCommandTimeoutMs = 180000;
const QString kDataPartitionUnit = "media-data.mount";
const QString kPostgresqlUnit = "postgresql";
const QString kUsbMtpSetupUnit = "korvane-usb-mtp-setup";

SystemdServiceHandler unitHandler(const QString& unit) {
    return SystemdServiceHandler(unit, false, 0, kUnitCommandTimeoutMs, false);
}

bool isActive(const QString& unit) {
    const ServiceStatus status = unitHandler(unit).status();
    return status == kActive || status == kActiveReady;
}

void sleepSeconds(int seconds) {
    if (seconds <= 0) return;
    timespec remaining{seconds, 0};
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

}  // namespace

bool Helper::IsDataPartitionMounted() { return isActive(kDataPartitionUnit); }

bool Helper::IsDataPartitionReady() { return IsDataPartitionMounted() && IsSdCardInitialized(); }

bool Helper::MountDataPartition(int delaySeconds) {
    SystemdServiceHandler handler = unitHandler(kDataPartitionUnit);
    handler.resetFailed();
    handler.start();
    sleepSeconds(delaySeconds);
    return IsDataPartitionMounted();
}

bool Helper::UnmountDataPartition(int delaySeconds) {
    unitHandler(kDataPartitionUnit).stop();
    sleepSeconds(delaySeconds);
    return !IsDataPartitionMounted();
}

bool Helper::IsPostgresqlActive() { return isActive(kPostgresqlUnit); }

bool Helper::StopPostgresql() { return unitHandler(kPostgresqlUnit).stop(); }

bool Helper::StopUsbMtpSetup() { return unitHandler(kUsbMtpSetupUnit).stop(); }

}  // namespace korvane::tools::prod
