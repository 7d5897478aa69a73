/*
 * Folds each stream event into the stored sensor reports and wireless state, then has rebuild()
 * merge the two into one update per identifier and apply them to the list. What the list then
 * shows decides whether the live timer is restarted, left running or stopped, and its timeout
 * marks the values stale. connected() joins that staleness with the stream's own state, so both
 * paths announce connectedChanged. A lost stream runs through the same rebuild with the wireless
 * state emptied.
 */
#include "frontend/sensors/SensorListService.h"

#include "helpers/Channels.h"
#include "helpers/SensorDataRecords.h"

#include <QDebug>

namespace korvane::frontend::sensors {

namespace {

namespace evpb = proto::korvane::ds::sensorevents;

struct WirelessFlags {
    bool available;
    bool inProgress;
    bool connFailed;
};

// Texts not named here, the empty one included, count as available with nothing in progress and
// nothing failed. "connectionAborted", for instance, gives available and connFailed.
WirelessFlags wirelessFlags(const std::string& actualState) {
    if (actualState == "notFound") return {false, false, false};
    if (actualState == "connecting" || actualState == "disconnecting") return {true, true, false};
    if (actualState == "connectingFailed" || actualState == "connectionAborted") return {true, false, true};
    return {true, false, false};
}

int connectionTypeOf(int channelType) {
    if (korvane::vex::isWiredChannel(channelType)) return kConnectionWired;
    if (korvane::vex::isWirelessChannel(channelType)) return kConnectionWireless;
    return kConnectionOther;
}

}  // namespace

SensorListService::SensorListService(std::unique_ptr<SensorEventStreamClient> client, QObject* parent)
    : QObject(parent), streamClient(std::move(client)), list(std::make_unique<SensorList>()) {
    // One timeout marks the values stale; after that only a later event starts the timer again.
    liveTimer.setSingleShot(true);
    liveTimer.setInterval(kLivePeriodMs);
    connect(&liveTimer, &QTimer::timeout, this, [this] { setStale(true); });
    connect(streamClient.get(), &SensorEventStreamClient::eventReceived, this, &SensorListService::onEventReceived);
    connect(streamClient.get(), &SensorEventStreamClient::connectedChanged, this,
            &SensorListService::onStreamConnectedChanged);
}

SensorListService::SensorListService(QObject* parent)
    : SensorListService(std::make_unique<SensorEventStreamClient>(), parent) {}

// Subscribers are not told of the list going away.
SensorListService::~SensorListService() {
    // Cut before stop(), so that a connection change signalled while stopping cannot run rebuild()
    // on a service being destroyed.
    streamClient->disconnect(this);
    streamClient->stop();
    list.reset();
    streamClient.reset();
}

void SensorListService::start() { streamClient->start(); }
void SensorListService::stop() { streamClient->stop(); }
bool SensorListService::connected() const { return streamClient->connected() && !isStale; }

// connected() depends on the stale flag, so a change of it raises both signals; setting the same
// value again raises none and logs nothing.
void SensorListService::setStale(bool value) {
    if (isStale == value) return;
    isStale = value;
    qWarning().noquote() << (value ? "SensorListService: no sensor values for the live period, the listed ones are stale"
                                   : "SensorListService: sensor values arrive again");
    emit staleChanged();
    emit connectedChanged();
}

// Works on the list alone. The stored reports stay, so the next rebuild() sends updates again for
// the wireless sensors they still hold.
void SensorListService::removeWirelessSensors() {
    SensorListFilter wireless;
    wireless.connectionType = kConnectionWireless;
    list->removeSensor(wireless);
}

void SensorListService::setManualTemperature(double value) {
    // Kept as well as passed on, because rebuild() hands it to the list again ahead of the
    // updates.
    manualTemperature = value;
    list->setManualTemperature(value);
}

void SensorListService::onEventReceived(const evpb::SensorEvent& event) {
    switch (event.event_type()) {
        case evpb::SENSOR_LIST_SNAPSHOT:
        case evpb::SENSOR_DATA_UPDATE:
            // Both event types carry the full set, so a sensor missing from the message is dropped
            // here and leaves the list in rebuild().
            reportedSensors.clear();
            for (const auto& sensor : event.sensors()) reportedSensors[sensor.uuid()] = sensor;
            break;
        case evpb::SENSOR_CONNECTED:
            reportedSensors[event.sensor().uuid()] = event.sensor();
            break;
        case evpb::SENSOR_DISCONNECTED:
            reportedSensors.erase(event.disconnected_sensor_uuid());
            break;
        default:
            break;
    }
    // An event without a wireless state leaves the previous one in force; one that has it replaces
    // it whole.
    if (event.has_wireless_state()) {
        wirelessState = event.wireless_state();
        wirelessAdapterCount = static_cast<unsigned int>(wirelessState.adapter_count());
    }
    // Has to run before the timer decision, since anyValueCurrent() reads the list and not the
    // event.
    rebuild();
    if (reportedSensors.empty()) {
        liveTimer.stop();
        setStale(false);
    } else if (anyValueCurrent()) {
        liveTimer.start();
        setStale(false);
    } else if (!isStale && !liveTimer.isActive()) {
        // A running countdown is left alone here. With the default 4000 ms and old readings
        // arriving every second, the timer still fires 4000 ms after the last current value;
        // restarting it each time would put staleness off for as long as old readings came.
        liveTimer.start();
    }
}

// A sensor without values (unsupported, still initialising) has none to wait for, and one on no
// card (a channel other than the four wired and the wireless one, as the analog board's) shows none.
bool SensorListService::anyValueCurrent() const {
    bool awaited = false;
    for (const SharedSensor& sensor : list->sensors()) {
        if (sensor->parameters().empty() || !onACard(*sensor)) continue;
        if (sensor->valueCurrent()) return true;
        awaited = true;
    }
    return !awaited;
}

bool SensorListService::onACard(const SensorAdapter& sensor) {
    const auto channel = sensor.channelType();
    // The range test takes in whatever lies between ChannelA and ChannelD, so it depends on the
    // order of the enumerators.
    return channel == TlEnums::SensorChannelType::Wireless ||
           (channel >= TlEnums::SensorChannelType::ChannelA && channel <= TlEnums::SensorChannelType::ChannelD);
}

// A lost stream keeps the reported sensors on their tiles, stale until the next event (the
// snapshot of a stream that came back) says what the backend holds; the wireless state goes.
void SensorListService::onStreamConnectedChanged(bool isConnected) {
    if (!isConnected) {
        liveTimer.stop();
        wirelessState.Clear();
        wirelessAdapterCount = 0;
        rebuild();
        // With no reported sensors left there is nothing to call stale.
        const bool kept = !reportedSensors.empty();
        if (isStale != kept) {
            // Set directly because setStale() would log the live-period message and emit
            // connectedChanged in addition to the one below.
            isStale = kept;
            emit staleChanged();
        }
    }
    emit connectedChanged();
}

void SensorListService::rebuild() {
    // Ordered by identifier, so every run gives wireless sensors their tiles in the same order.
    std::map<std::string, SensorUpdate> updates;
    // Wireless entries go first, so that a reported sensor with the same identifier can overwrite
    // the connection fields and keep the rest.
    for (const auto& entry : wirelessState.sensors()) {
        SensorUpdate& update = updates[entry.unique_id()];
        update.uuid = entry.unique_id();
        update.wirelessInfo = entry;
        update.connected = false;
        update.connectionType = kConnectionWireless;
        update.desiredState = entry.desired_connection_state();
        update.actualState = entry.actual_connection_state();
        const WirelessFlags flags = wirelessFlags(update.actualState);
        update.available = flags.available;
        update.inProgress = flags.inProgress;
        update.connFailed = flags.connFailed;
    }
    for (const auto& [uuid, sensor] : reportedSensors) {
        const auto data = korvane::vex::sensorDataFromEventSensor(sensor);
        // Finds the wireless update of the same identifier or creates an empty one. A sensor whose
        // wireless state is "connecting" and which is also reported ends up connected and
        // available, with inProgress still true.
        SensorUpdate& update = updates[uuid];
        update.uuid = uuid;
        update.connected = true;
        update.available = true;
        update.sensorUnknown = sensor.unsupported_type();
        update.measureInfo = data.measure_info();
        update.connectionType = connectionTypeOf(update.measureInfo.channel_type());
        update.parameters = data.parameters();
        update.measuredAtMs = sensor.measured_at_ms();
        update.backendConnected = sensor.connection_state() == evpb::CONN_STATE_CONNECTED;
        if (sensor.has_calibration()) update.calibration = sensor.calibration();
    }
    if (updates.empty()) {
        list->removeAllSensors();
    } else {
        // Identifiers are copied out first, because removing a sensor while looping over the list
        // would change the container under the loop, and the reference belongs to the adapter.
        std::vector<std::string> gone;
        for (const SharedSensor& adapter : list->sensors()) {
            const std::string& uuid = adapter->measureInfo().sensor_info().unique_id();
            if (updates.find(uuid) == updates.end()) gone.push_back(uuid);
        }
        for (const std::string& uuid : gone) list->removeSensor(uuid);
    }
    list->setManualTemperature(manualTemperature);
    for (const auto& [uuid, update] : updates) list->updateSensor(uuid, update);
    emit sensorsUpdated();
}

}  // namespace korvane::frontend::sensors
