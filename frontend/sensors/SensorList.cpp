/*
 * Keeps one shared adapter per sensor identifier and tells subscribers about each change. An
 * update creates the adapter if needed, writes the new state into it and then notifies; a removal
 * notifies first and drops the entry afterwards. Subscribers are held as raw pointers and called
 * in turn through one helper, which contains their exceptions and remembers who refused which
 * sensor. Filters pick adapters for bulk removal and for the list handlers.
 */
#include "frontend/sensors/SensorList.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace korvane::frontend::sensors {

namespace {

// Relies on the four wired channels being consecutive enumerators: a value placed between ChannelA
// and ChannelD would count as wired too.
bool isWiredChannel(TlEnums::SensorChannelType channel) {
    return channel >= TlEnums::SensorChannelType::ChannelA && channel <= TlEnums::SensorChannelType::ChannelD;
}

// A kind other than wired or wireless matches no channel, so a filter asking for kConnectionOther
// selects nothing.
bool connectionMatches(int connectionType, TlEnums::SensorChannelType channel) {
    if (connectionType == kConnectionWired) return isWiredChannel(channel);
    if (connectionType == kConnectionWireless) return channel == TlEnums::SensorChannelType::Wireless;
    return false;
}

QString qtext(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

// The criteria that are set must all hold, and a null adapter never matches. With both sensorType
// and sensorTypes set, the type must satisfy both. A sensorTypes that is set but empty rejects
// every sensor, unlike one left unset.
bool SensorListFilter::matches(const SharedSensor& adapter) const {
    if (!adapter) return false;
    const int type = static_cast<int>(adapter->sensorTypeEnum());
    if (sensorConnected && *sensorConnected != adapter->sensorConnected()) return false;
    if (isAvailable && *isAvailable != adapter->isAvailable()) return false;
    if (connectionType && !connectionMatches(*connectionType, adapter->channelType())) return false;
    if (sensorType && *sensorType != type) return false;
    if (sensorTypes && std::find(sensorTypes->begin(), sensorTypes->end(), type) == sensorTypes->end()) return false;
    return true;
}

void SensorList::subscribe(ISensorSubscriber* subscriber) {
    if (!subscriber) return;
    // A second subscription of the same pointer is ignored, so no subscriber gets an event twice.
    if (std::find(subscribers.begin(), subscribers.end(), subscriber) != subscribers.end()) return;
    subscribers.push_back(subscriber);
    qDebug().noquote() << "SensorList: Subscriber subscribed " + qtext(subscriber->name());
}

// The pointer must still be alive here, because its name is logged after it is taken out.
// Subscribers have to unsubscribe before they are destroyed.
void SensorList::unsubscribe(ISensorSubscriber* subscriber) {
    if (!subscriber) return;
    subscribers.erase(std::remove(subscribers.begin(), subscribers.end(), subscriber), subscribers.end());
    qDebug().noquote() << "SensorList: Subscriber unsubscribed " + qtext(subscriber->name());
}

template <class Call>
void SensorList::notifyEach(const SharedSensor& adapter, Call call) {
    // This walks the live vector, so a subscriber must not subscribe or unsubscribe anyone from
    // inside its callback.
    for (ISensorSubscriber* subscriber : subscribers) {
        try {
            call(*subscriber);
            // Accepting an event re-arms the warning. If a subscriber throws on events 1, 2 and 3,
            // takes event 4 and throws on event 5, warnings are written for 1 and 5 only.
            refusals.erase({subscriber, adapter.get()});
        } catch (const std::exception& error) {
            // Every event of the sensor is refused alike: written once until it is taken or goes.
            if (refusals.insert({subscriber, adapter.get()}).second)
                qWarning().noquote() << "SensorList: " + qtext(subscriber->name()) + " refused " + adapter->sensorUuid() +
                                            ": " + QString::fromUtf8(error.what());
        }
    }
}

void SensorList::notifySensorUpdated(const SharedSensor& adapter) {
    notifyEach(adapter, [&](ISensorSubscriber& subscriber) { subscriber.onSensorUpdated(adapter); });
}

void SensorList::notifySensorRemoved(const SharedSensor& adapter) {
    notifyEach(adapter, [&](ISensorSubscriber& subscriber) { subscriber.onSensorRemoved(adapter); });
}

void SensorList::addSensor(const std::string& uuid) {
    qDebug().noquote() << "SensorList::addSensor: " + qtext(uuid);
    // emplace leaves an existing entry untouched, so adding a known identifier only logs a warning
    // and keeps its adapter.
    if (!entries.emplace(uuid, std::make_shared<SensorAdapter>()).second)
        qWarning().noquote() << "SensorList::addSensor failed to add " + qtext(uuid);
}

void SensorList::removeSensor(const std::string& uuid) {
    qDebug().noquote() << "SensorList::removeSensor " + qtext(uuid);
    const auto found = entries.find(uuid);
    if (found == entries.end()) return;
    // The copy keeps the adapter alive past the erase below, for the refusal cleanup that compares
    // its address.
    const SharedSensor adapter = found->second;
    // Subscribers are told while the adapter is still listed and still carries its last connected
    // state. The flag is cleared afterwards for whoever keeps the pointer.
    notifySensorRemoved(adapter);
    adapter->setSensorConnected(false);
    // The identifier may be a reference to this entry's own key, as in removeAllSensors, so it
    // must not be read after this line.
    entries.erase(uuid);
    // Refusals are keyed by address. Left behind, they could silence the first warning for a later
    // adapter allocated at the same address.
    for (auto refusal = refusals.begin(); refusal != refusals.end();)
        refusal = refusal->second == adapter.get() ? refusals.erase(refusal) : std::next(refusal);
}

void SensorList::removeSensor(const SensorListFilter& filter) {
    qDebug().noquote() << "SensorList::removeSensor by filter";
    // Identifiers are collected first because removing entries inside the loop would invalidate
    // its iterator.
    std::vector<std::string> matching;
    for (const auto& [uuid, adapter] : entries)
        if (filter.matches(adapter)) matching.push_back(adapter->measureInfo().sensor_info().unique_id());
    for (const std::string& uuid : matching) removeSensor(uuid);
}

void SensorList::removeAllSensors() {
    while (!entries.empty()) removeSensor(entries.begin()->first);
}

void SensorList::updateSensor(const std::string& uuid, const SensorUpdate& update) {
    if (uuid.empty()) {
        qWarning().noquote() << "Sensor Uuid is empty... this should not happen";
        return;
    }
    if (entries.find(uuid) == entries.end()) addSensor(uuid);
    const SharedSensor adapter = entries.at(uuid);
    // The wireless state is taken even when the sensor is not connected, so progress and failure
    // of a connection attempt show up.
    if (update.connectionType == kConnectionWireless) {
        adapter->updateWirelessInfo(update.wirelessInfo);
        adapter->setInProgress(update.inProgress);
        adapter->setConnFailed(update.connFailed);
        adapter->setDesiredState(qtext(update.desiredState));
        adapter->setActualState(qtext(update.actualState));
    }
    // Without a connection the adapter keeps its last measure info, parameters and calibration;
    // only the flags below change.
    if (update.connected) {
        if (update.measureInfo.has_sensor_info()) adapter->updateMeasureInfo(update.measureInfo);
        adapter->setSensorUnknown(update.sensorUnknown);
        adapter->updateReadTime(update.measuredAtMs, update.backendConnected);
        if (!update.parameters.empty()) {
            // The manual temperature is handed over before the parameters, so it is already in
            // place when they are processed.
            adapter->setManualTemperature(manualTemp);
            adapter->updateParameters(update.parameters);
        }
        if (update.calibration) adapter->updateCalibration(*update.calibration);
    }
    adapter->setIsAvailable(update.available);
    adapter->setIsConnected(update.connected);
    adapter->setSensorConnected(update.connected);
    // Sent last, so subscribers see the complete new state. It is sent for every update, even if
    // no value differs.
    notifySensorUpdated(adapter);
}

// Returns a snapshot of the pointers: the list may change while a caller iterates, but the
// adapters themselves are shared with it.
std::vector<SharedSensor> SensorList::sensors() const {
    std::vector<SharedSensor> all;
    all.reserve(entries.size());
    for (const auto& entry : entries) all.push_back(entry.second);
    return all;
}

}  // namespace korvane::frontend::sensors
