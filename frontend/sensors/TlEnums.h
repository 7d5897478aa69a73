/*
 * Gives C++ and QML one set of numbered names for sensor kinds, channels, qualities, pages,
 * wireless states and card views. Each enumeration declared here is registered with Q_ENUM, which
 * makes its names and numbers readable through the meta-object. The two core aliases are plain
 * type names and have no registration here.
 */
#pragma once

#include "constants/SensorKindTable.h"
#include "frontend/core/registry/CoreEnums.h"

#include <QObject>

// The QML enumerations of the sensor side; the sensor kinds are numbered by the table of kinds.
class TlEnums : public QObject {
    Q_OBJECT

public:
    enum class SensorDeviceType {
        Unknown = korvane::constants::kSensorTypeUnknown,
        Ph = korvane::constants::kSensorTypePh,
        Lyr = korvane::constants::kSensorTypeLyr,
        Conductivity = korvane::constants::kSensorTypeConductivity,
        Turbidity = korvane::constants::kSensorTypeTurbidity,
        Balance = korvane::constants::kSensorTypeBalance,
        AirPressure = korvane::constants::kSensorTypeAirPressure,
        Temperature = korvane::constants::kSensorTypeTemperature,
        Orp = korvane::constants::kSensorTypeOrp,
        // Ralvix carries the number of the table's BOD entry, so a search for BOD in QML names
        // will not find it.
        Ralvix = korvane::constants::kSensorTypeBod,
    };
    Q_ENUM(SensorDeviceType)

    enum class SensorChannelType {
        NotConnected = 0,
        ChannelA = 1,
        ChannelB = 2,
        ChannelC = 3,
        ChannelD = 4,
        Wireless = 5,
        AnalogA = 6,
        AnalogB = 7,
        UsbA = 8,
        UsbB = 9,
    };
    Q_ENUM(SensorChannelType)

    enum class SensorQualityModeType { UnknownMode = -1, StandardMode = 0, HmkMode = 1 };
    Q_ENUM(SensorQualityModeType)

    enum class SensorStandardQualityType {
        UnknownQuality = 0,
        OnePlusQuality = 1,
        TwoPlusQuality = 2,
        ThreePlusQuality = 3,
        InvalidQuality = 4,
        EmptyQuality = 5,
    };
    Q_ENUM(SensorStandardQualityType)

    enum class QmlPageTypeInUi { KCalibrationPage = 0, KHistoryPage = 1, KSettingPage = 2, KUndefined = -1 };
    Q_ENUM(QmlPageTypeInUi)

    enum class WirelessSensorConnectionState { Unknown = 0, Connect = 1, Disconnect = 2 };
    Q_ENUM(WirelessSensorConnectionState)

    enum class WirelessSensorConnectionStatus {
        NotFound = 0,
        Connected = 1,
        Connecting = 2,
        Disconnected = 3,
        Disconnecting = 4,
        ConnectionFailed = 5,
        ConnectionAborted = 6,
    };
    Q_ENUM(WirelessSensorConnectionStatus)

    // The channel configurations and transfer results are the core's, one definition for both.
    using ChannelConfig = CoreEnums::ChannelConfig;
    using DataImportExportResult = CoreEnums::DataImportExportResult;

    // How a measuring card shows its sensor.
    enum class SensorViewMode {
        InValidCalibrationMode = 0,
        ExternalCalibrationMode = 1,
        ExpiredCalibrationMode = 2,
        UnsupportedSensorMode = 3,
        NoSensorConnectedMode = 4,
        SensorConnectedMode = 5,
        CalibrationMode = 6,
        InitializingSensorMode = 7,
    };
    Q_ENUM(SensorViewMode)
};
