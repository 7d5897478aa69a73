#pragma once

#include <QObject>

// The core kit's QML enumerations.
class CoreEnums : public QObject {
    Q_OBJECT

public:
    // How many sensor channels the device model offers.
    enum class ChannelConfig { Channel2 = 2, Channel4 = 4 };
    Q_ENUM(ChannelConfig)
};
