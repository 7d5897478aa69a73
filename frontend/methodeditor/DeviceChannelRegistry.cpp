#include "frontend/methodeditor/DeviceChannelRegistry.h"

#include <QCoreApplication>

namespace korvane::tessaro::frontend::methodeditor {

namespace {
const QString kSensorPrefix = QStringLiteral("CHANNEL_SENSOR:");
}

QString DeviceChannelRegistry::channelLabel(const QString& key) {
    if (key == QLatin1String("CHANNEL_NONE")) return QCoreApplication::translate("DeviceChannelRegistry", "T_None", "None");
    if (key == QLatin1String("CHANNEL_1_VEX")) return QCoreApplication::translate("DeviceChannelRegistry", "T_Slot_A", "Slot A");
    if (key == QLatin1String("CHANNEL_2_VEX")) return QCoreApplication::translate("DeviceChannelRegistry", "T_Slot_B", "Slot B");
    if (key == QLatin1String("CHANNEL_3_VEX")) return QCoreApplication::translate("DeviceChannelRegistry", "T_Slot_C", "Slot C");
    if (key == QLatin1String("CHANNEL_4_VEX")) return QCoreApplication::translate("DeviceChannelRegistry", "T_Slot_D", "Slot D");
    if (key == QLatin1String("CHANNEL_WIRELESS"))
        return QCoreApplication::translate("DeviceChannelRegistry", "T_Wireless", "Wireless");
    if (key.startsWith(kSensorPrefix) && key.size() > kSensorPrefix.size())
        return QStringLiteral("SN ") + key.mid(kSensorPrefix.size());
    return key;
}

}  // namespace korvane::tessaro::frontend::methodeditor
