#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class IdValueList;

namespace korvane::frontend::sensors {
class SensorListController;
}

namespace korvane::tessaro::frontend::methodeditor {

// What a measured value takes over from the sensor connected on a channel.
struct DeviceChannelInfo {
    QString id;
    QString displayLabel;
    QString sensorType;
    QString measurementMode;
    bool isAnalogSensor = false;
    bool isWirelessSensor = false;
    int productId = 0;
    QString uniqueId;
    QString snNumber;
    QString location;
    int errorCode = 0;
};

// The four sensor slots in slot order.
const QStringList& slotChannelIds();

// The channels a method's measured value can name, as the screens label them: the slots, the
// sensors connected now by serial number, and stored channels whose sensor is absent.
class DeviceChannelRegistry : public QObject {
    Q_OBJECT

public:
    explicit DeviceChannelRegistry(korvane::frontend::sensors::SensorListController* sensors, QObject* parent = nullptr);

    // "None", "Slot A" to "Slot D", "Wireless" (translated), "SN <serial>" for a sensor's own key;
    // any other key unchanged.
    static QString channelDisplayLabel(const QString& key);
    static void appendDefaultChannels(IdValueList* list);

    // One entry per connected sensor with a serial number, the first of a serial winning; false
    // without a sensor list.
    bool addConnectedSensors(IdValueList* list, QHash<QString, DeviceChannelInfo>* infos) const;
    // None (when asked), the static channels, the connected sensors, then the stored channels
    // that are neither, marked unavailable. The result is that of addConnectedSensors.
    bool buildChannelList(IdValueList* list, QHash<QString, DeviceChannelInfo>* infos,
                          const QHash<QString, QString>& storedChannels, bool includeNone,
                          const QStringList& staticChannels) const;

private:
    korvane::frontend::sensors::SensorListController* sensors;
};

}  // namespace korvane::tessaro::frontend::methodeditor
