#pragma once

#include "frontend/sensors/SensorEventStreamClient.h"
#include "frontend/sensors/SensorList.h"

#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <string>

namespace korvane::frontend::sensors {

// Joins the sensor event stream to the sensor list: keeps the backend's last reported sensors and
// wireless state and, after every event, applies every sensor's state, its values with the time
// they were read, to the list. While sensors are listed the backend sends their values every
// second; when no current value came for the live period the listed values are stale and the
// service counts as not connected until an event brings current ones (after a stall the backend
// first sends the readings from before it). A lost stream leaves them listed and stale likewise.
class SensorListService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(bool stale READ stale NOTIFY staleChanged)

public:
    SensorListService(std::unique_ptr<SensorEventStreamClient> streamClient, QObject* parent = nullptr);
    explicit SensorListService(QObject* parent = nullptr);
    ~SensorListService() override;

    static constexpr int kLivePeriodMs = 4000;

    void start();
    void stop();
    bool connected() const;
    bool stale() const { return isStale; }
    void setLivePeriodMs(int ms) { liveTimer.setInterval(ms); }

    void subscribe(ISensorSubscriber* subscriber) { list->subscribe(subscriber); }
    void unsubscribe(ISensorSubscriber* subscriber) { list->unsubscribe(subscriber); }
    SensorList& sensorList() { return *list; }
    void removeWirelessSensors();
    void setManualTemperature(double value);

    Q_INVOKABLE unsigned int getWirelessAdapterCount() const { return wirelessAdapterCount; }

signals:
    void sensorsUpdated();
    void connectedChanged();
    void staleChanged();

private:
    void onEventReceived(const proto::korvane::ds::sensorevents::SensorEvent& event);
    void onStreamConnectedChanged(bool isConnected);
    void rebuild();
    void setStale(bool value);
    // Whether a listed sensor's values shown on a card are current, or no card shows values.
    bool anyValueCurrent() const;
    static bool onACard(const SensorAdapter& sensor);

    std::unique_ptr<SensorEventStreamClient> streamClient;
    std::unique_ptr<SensorList> list;
    std::map<std::string, proto::korvane::ds::sensorevents::UnifiedSensor> reportedSensors;
    proto::korvane::ds::wireless::AvailableWirelessSensorsResponse wirelessState;
    unsigned int wirelessAdapterCount = 0;
    double manualTemperature = 0;
    QTimer liveTimer;
    bool isStale = false;
};

}  // namespace korvane::frontend::sensors
