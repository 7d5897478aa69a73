#pragma once

#include "frontend/sensors/SensorEventStreamClient.h"
#include "frontend/sensors/SensorList.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>

namespace korvane::frontend::sensors {

// Joins the sensor event stream to the sensor list: keeps the backend's last reported sensors and
// wireless state and, after every event, applies every sensor's state to the list.
class SensorListService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)

public:
    SensorListService(std::unique_ptr<SensorEventStreamClient> streamClient, QObject* parent = nullptr);
    explicit SensorListService(QObject* parent = nullptr);
    ~SensorListService() override;

    void start();
    void stop();
    bool connected() const;

    void subscribe(ISensorSubscriber* subscriber) { list->subscribe(subscriber); }
    void unsubscribe(ISensorSubscriber* subscriber) { list->unsubscribe(subscriber); }
    SensorList& sensorList() { return *list; }
    void removeWirelessSensors();
    void setManualTemperature(double value);

    Q_INVOKABLE unsigned int getWirelessAdapterCount() const { return wirelessAdapterCount; }

signals:
    void sensorsUpdated();
    void connectedChanged();

private:
    void onEventReceived(const proto::korvane::ds::sensorevents::SensorEvent& event);
    void onStreamConnectedChanged(bool isConnected);
    void rebuild();

    std::unique_ptr<SensorEventStreamClient> streamClient;
    std::unique_ptr<SensorList> list;
    std::map<std::string, proto::korvane::ds::sensorevents::UnifiedSensor> reportedSensors;
    proto::korvane::ds::wireless::AvailableWirelessSensorsResponse wirelessState;
    unsigned int wirelessAdapterCount = 0;
    double manualTemperature = 0;
};

}  // namespace korvane::frontend::sensors
