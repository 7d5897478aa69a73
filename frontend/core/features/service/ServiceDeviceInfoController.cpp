/*
 * Fills the text fields from the system information during construction and signals later changes.
 * Values pass through setText, which skips missing and unchanged ones, so a field keeps its
 * previous content when the system cannot supply a value. After construction only the host name,
 * the image version and the application version can still change.
 */
#include "frontend/core/features/service/ServiceDeviceInfoController.h"

#include "logging/Logger.h"

using korvane::logging::logError;
using korvane::systeminfo::OptionalText;

ServiceDeviceInfoController::ServiceDeviceInfoController(std::unique_ptr<korvane::systeminfo::ISystemInfo> systemInfo,
                                                         QObject* parent, ImageVersionRead imageVersionRead)
    : QObject(parent), systemInfo_(std::move(systemInfo)) {
    load(imageVersionRead);
}

ServiceDeviceInfoController::~ServiceDeviceInfoController() = default;

void ServiceDeviceInfoController::load(ImageVersionRead imageVersionRead) {
    // Without a source, the fields keep the initial values from their declarations and the object
    // stays usable.
    if (!systemInfo_) {
        logError() << "ServiceDeviceInfoController: systemInfo_ is null";
        return;
    }
    auto& info = *systemInfo_;
    // The source gathers its data here, so this comes before the getters below.
    info.load();
    using Self = ServiceDeviceInfoController;
    setText(m_distroName, info.getDistroName(), &Self::distro_name_Changed);
    setText(m_distroVersion, info.getDistroVersion(), &Self::distro_version_Changed);
    setText(m_hardwareName, info.getHardwareName(), &Self::hardware_name_Changed);
    setText(m_imageName, info.getImageName(), &Self::image_name_Changed);
    if (imageVersionRead == ImageVersionRead::InConstructor) readImageVersion();
    setText(m_imageBuildTimestamp, info.getImageBuildTimestamp(), &Self::image_build_timestamp_Changed);
    setText(m_imageCodename, info.getImageCodeName(), &Self::image_codename_Changed);
    setText(m_deviceSerialNumber, info.getSerialNumber(), &Self::device_serial_number_Changed);
    setText(m_deviceName, info.getDeviceName(), &Self::device_name_Changed);
    setText(m_deviceType, info.getDeviceType(), &Self::device_type_Changed);
    setText(m_deviceBrand, info.getBrand(), &Self::device_brandChanged);
    setHostname(info.getHostname());

    // Only the one-character codes name a channel layout.
    const OptionalText type = info.getDeviceType();
    // Type "1" gives Channel2 and "2" gives Channel4. A missing type, a longer one such as "12" or
    // another single character leaves the layout at its initial value.
    if (type && type->size() == 1) {
        if (*type == "1") setChannelConfig(CoreEnums::ChannelConfig::Channel2);
        if (*type == "2") setChannelConfig(CoreEnums::ChannelConfig::Channel4);
    }
}

void ServiceDeviceInfoController::readImageVersion() {
    // Silent, because load has already logged the missing source during construction.
    if (!systemInfo_) return;
    setText(m_imageVersion, systemInfo_->getImageVersion(), &ServiceDeviceInfoController::image_version_Changed);
}

void ServiceDeviceInfoController::refreshHostname() {
    if (!systemInfo_) {
        logError() << "ServiceDeviceInfoController: systemInfo_ is null";
        return;
    }
    setHostname(systemInfo_->getHostname());
}

void ServiceDeviceInfoController::setText(QString& field, const OptionalText& value,
                                          void (ServiceDeviceInfoController::*signal)()) {
    // No value means unknown and keeps the old text; a present but empty string is a value and
    // does clear the field.
    if (!value) return;
    const QString text = QString::fromStdString(*value);
    if (text == field) return;
    // The field is written before the signal, so a handler that reads the property gets the new
    // text.
    field = text;
    emit(this->*signal)();
}

void ServiceDeviceInfoController::setHostname(const OptionalText& value) {
    // Unlike the other texts, an empty host name is ignored too: the last known name, or "N/A" at
    // first, stays visible.
    if (!value || value->empty()) return;
    setText(m_hostname, value, &ServiceDeviceInfoController::hostname_Changed);
}

void ServiceDeviceInfoController::setChannelConfig(CoreEnums::ChannelConfig value) {
    if (value == m_channelConfig) return;
    m_channelConfig = value;
    emit channel_configChanged();
}

void ServiceDeviceInfoController::setAppVersion(const QString& value) {
    if (value == m_appVersion) return;
    m_appVersion = value;
    emit app_versionChanged();
}
