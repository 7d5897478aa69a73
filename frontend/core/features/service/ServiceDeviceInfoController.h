/*
 * Holds device and image details as QML properties with change signals. The constructor reads them
 * from the system information object it owns, and the getters then return the stored copies
 * without asking the system again. The image version may be left out at construction and fetched
 * by readImageVersion; refreshHostname updates the host name. The application version does not
 * come from the system at all but is set from outside.
 */
#pragma once

#include "frontend/core/registry/CoreEnums.h"
#include "systeminfo/ISystemInfo.h"

#include <QObject>
#include <QString>

#include <memory>

// The device and system-image information the service menu shows, read once from the system
// information; only the host name is read again.
class ServiceDeviceInfoController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString distro_name READ distroName NOTIFY distro_name_Changed FINAL)
    Q_PROPERTY(QString distro_version READ distroVersion NOTIFY distro_version_Changed FINAL)
    Q_PROPERTY(QString hardware_name READ hardwareName NOTIFY hardware_name_Changed FINAL)
    Q_PROPERTY(QString image_name READ imageName NOTIFY image_name_Changed FINAL)
    Q_PROPERTY(QString image_version READ imageVersion NOTIFY image_version_Changed FINAL)
    Q_PROPERTY(QString image_build_timestamp READ imageBuildTimestamp NOTIFY image_build_timestamp_Changed FINAL)
    Q_PROPERTY(QString image_codename READ imageCodename NOTIFY image_codename_Changed FINAL)
    Q_PROPERTY(QString device_serial_number READ deviceSerialNumber NOTIFY device_serial_number_Changed FINAL)
    Q_PROPERTY(QString device_type READ deviceType NOTIFY device_type_Changed FINAL)
    Q_PROPERTY(CoreEnums::ChannelConfig channel_config READ channelConfig NOTIFY channel_configChanged FINAL)
    Q_PROPERTY(QString device_brand READ deviceBrand NOTIFY device_brandChanged FINAL)
    Q_PROPERTY(QString device_name READ deviceName NOTIFY device_name_Changed FINAL)
    Q_PROPERTY(QString app_version READ appVersion WRITE setAppVersion NOTIFY app_versionChanged FINAL)
    Q_PROPERTY(QString hostname READ hostname NOTIFY hostname_Changed FINAL)

public:
    // When the image version is read: it can mean running a program, so a start-up that does
    // not show it at once asks for it later with readImageVersion.
    enum class ImageVersionRead { InConstructor, Later };

    // Reads the system information before it returns, so the getters are filled at once. Signals
    // emitted during this read reach nobody, as no one can have connected yet; users read the
    // properties first and then follow the signals. With Later, imageVersion() stays empty until
    // readImageVersion is called.
    explicit ServiceDeviceInfoController(std::unique_ptr<korvane::systeminfo::ISystemInfo> systemInfo,
                                         QObject* parent = nullptr,
                                         ImageVersionRead imageVersionRead = ImageVersionRead::InConstructor);
    ~ServiceDeviceInfoController() override;

    QString distroName() const { return m_distroName; }
    QString distroVersion() const { return m_distroVersion; }
    QString hardwareName() const { return m_hardwareName; }
    QString imageName() const { return m_imageName; }
    QString imageVersion() const { return m_imageVersion; }
    QString imageBuildTimestamp() const { return m_imageBuildTimestamp; }
    QString imageCodename() const { return m_imageCodename; }
    QString deviceSerialNumber() const { return m_deviceSerialNumber; }
    QString deviceType() const { return m_deviceType; }
    CoreEnums::ChannelConfig channelConfig() const { return m_channelConfig; }
    QString deviceBrand() const { return m_deviceBrand; }
    QString deviceName() const { return m_deviceName; }
    QString appVersion() const { return m_appVersion; }
    QString hostname() const { return m_hostname; }

    // Signals only when the text differs from the stored one, so setting the same version twice
    // notifies once.
    void setAppVersion(const QString& value);

    // Reads the host name again; it can be provisioned anew while the program runs.
    Q_INVOKABLE void refreshHostname();
    // Asks the source again at each call and signals only if the version differs. It does nothing
    // when there is no source.
    void readImageVersion();

signals:
    // The NOTIFY entries above and the QML handlers refer to these signals by their exact
    // spelling, so the mixed endings _Changed and Changed have to stay as they are.
    void distro_name_Changed();
    void distro_version_Changed();
    void hardware_name_Changed();
    void image_name_Changed();
    void image_version_Changed();
    void image_build_timestamp_Changed();
    void image_codename_Changed();
    void device_serial_number_Changed();
    void device_type_Changed();
    void channel_configChanged();
    void device_brandChanged();
    void device_name_Changed();
    void app_versionChanged();
    void hostname_Changed();

private:
    void load(ImageVersionRead imageVersionRead);
    // The signal is passed as a member pointer so that one function serves all text fields; field
    // and signal must belong to the same property.
    void setText(QString& field, const korvane::systeminfo::OptionalText& value, void (ServiceDeviceInfoController::*signal)());
    void setHostname(const korvane::systeminfo::OptionalText& value);
    void setChannelConfig(CoreEnums::ChannelConfig value);

    // Owned by this object alone. It may be null, and the methods that use it check for that.
    std::unique_ptr<korvane::systeminfo::ISystemInfo> systemInfo_;
    QString m_distroName;
    QString m_distroVersion;
    QString m_hardwareName;
    QString m_imageName;
    QString m_imageVersion;
    QString m_imageBuildTimestamp;
    QString m_imageCodename;
    QString m_deviceSerialNumber;
    QString m_deviceType;
    QString m_deviceName;
    // Also the layout for devices whose type names none. As "2" maps to the same value, reading it
    // causes no signal.
    CoreEnums::ChannelConfig m_channelConfig = CoreEnums::ChannelConfig::Channel4;
    QString m_deviceBrand;
    // Shown until setAppVersion supplies a version.
    QString m_appVersion = QStringLiteral("N/A");
    // Shown until the system reports a host name that is not empty.
    QString m_hostname = QStringLiteral("N/A");
};
