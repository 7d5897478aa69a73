#include "frontend/app/ExportContextProviders.h"

namespace korvane::frontend::app {

namespace {

QString textOf(const korvane::systeminfo::OptionalText& value) {
    return value ? QString::fromUtf8(value->c_str()) : QString();
}

}  // namespace

DeviceIdentityProvider makeDeviceIdentityProvider(std::shared_ptr<korvane::systeminfo::ISystemInfo> systemInfo,
                                                  bool targetHardware) {
    return [systemInfo = std::move(systemInfo), targetHardware] {
        const QString name = textOf(targetHardware ? systemInfo->getDeviceName() : systemInfo->getHardwareName());
        return qMakePair(name, textOf(systemInfo->getSerialNumber()));
    };
}

}  // namespace korvane::frontend::app
