#pragma once

#include <QString>
#include <QStringList>

// Module type keys of a method and the channel identifiers of a measured value.
namespace korvane::frontend::constants {

inline const QString METHOD_MODULE_GENERAL = QStringLiteral("general-settings");
inline const QString METHOD_MODULE_MEASUREMENT = QStringLiteral("measurement");
inline const QString METHOD_MODULE_RESULT_EXPORT = QStringLiteral("resultExport");

inline const QString CHANNEL_NONE = QStringLiteral("CHANNEL_NONE");
inline const QString CHANNEL_1_VEX = QStringLiteral("CHANNEL_1_VEX");
inline const QString CHANNEL_2_VEX = QStringLiteral("CHANNEL_2_VEX");
inline const QString CHANNEL_3_VEX = QStringLiteral("CHANNEL_3_VEX");
inline const QString CHANNEL_4_VEX = QStringLiteral("CHANNEL_4_VEX");
inline const QString CHANNEL_WIRELESS = QStringLiteral("CHANNEL_WIRELESS");
// Followed by a sensor's serial number, names that one sensor.
inline const QString CHANNEL_SENSOR_PREFIX = QStringLiteral("CHANNEL_SENSOR:");

// The wired slots a channel list offers, in slot order.
inline const QStringList SENSOR_SLOT_CHANNELS = {CHANNEL_1_VEX, CHANNEL_2_VEX, CHANNEL_3_VEX, CHANNEL_4_VEX};

}  // namespace korvane::frontend::constants
