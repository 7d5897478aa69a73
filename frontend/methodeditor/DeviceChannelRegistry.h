#pragma once

#include <QString>

namespace korvane::tessaro::frontend::methodeditor {

// The channels a method's measured value can name, as the screens label them.
class DeviceChannelRegistry {
public:
    // "None", "Slot A" to "Slot D", "Wireless" (translated), "SN <serial>" for a sensor's own key;
    // any other key unchanged.
    static QString channelLabel(const QString& key);
};

}  // namespace korvane::tessaro::frontend::methodeditor
