/*
 * Assigns sensors to tiles through a channel map of weak entries, where an expired entry is a free
 * tile. A wired sensor gets the tile of the port it reports and may displace the occupant; a
 * wireless one gets the first free tile. isSlotAvailable() refuses both kinds while an auto-read
 * is active, but allocateSlot() ignores the checker, so the question has to come first. A sensor
 * left without a tile has virtual channel 0.
 */
#include "frontend/sensors/SlotManagement.h"

#include <QDebug>

namespace korvane::frontend::sensors {

namespace {

const char* boolText(bool value) { return value ? "true" : "false"; }

// The first free entry in ascending key order, or the end.
ChannelMap::iterator firstFree(ChannelMap& channels) {
    // An entry expires when it was reset or when the last owner of its adapter let go, so tiles of
    // destroyed adapters become free without any clean-up.
    for (auto entry = channels.begin(); entry != channels.end(); ++entry)
        if (entry->second.expired()) return entry;
    return channels.end();
}

// A connected wired sensor still reporting this port keeps it: two sensors listed on one port
// would otherwise take the tile from each other at every update.
bool holdsItsOwnPort(const SharedSensor& occupant, int channel, const SharedSensor& sensor) {
    // An occupant of port 2 that is connected and still reports port 2 stays. It gives way if it
    // is disconnected, now reports port 3, or is the very sensor asking.
    return occupant && occupant != sensor && occupant->sensorConnected() &&
           static_cast<int>(occupant->channelType()) == channel;
}

}  // namespace

// Compares identifiers, not pointers, so a second adapter object for a sensor already on a tile
// does not count as new.
bool BaseSlotManagement::isNewSensor(const SharedSensor& sensor, const ChannelMap& channels) const {
    for (const auto& [channel, entry] : channels) {
        const SharedSensor occupant = entry.lock();
        if (occupant && occupant->sensorUuid() == sensor->sensorUuid()) return false;
    }
    return true;
}

bool WiredSensorSlotManagement::isSlotAvailable(const SharedSensor& sensor, const ChannelMap&,
                                                const IAutoReadChecker& checker) const {
    // Occupied tiles play no part here, because allocateSlot() settles that by refusing or
    // displacing.
    const bool available = !checker.isAnyAutoReadActive();
    qDebug() << "WiredSensorSlotManagement::isSlotAvailable " << sensor->sensorUuid() << " " << boolText(available);
    return available;
}

bool WiredSensorSlotManagement::allocateSlot(const SharedSensor& sensor, ChannelMap& channels,
                                             const IAutoReadChecker&, SensorListModel& model) const {
    const int channel = static_cast<int>(sensor->channelType());
    const auto entry = channels.find(channel);
    // Only ports that are keys of the map have a tile; looking up with find() also avoids adding a
    // key for a foreign channel.
    if (entry == channels.end()) {
        qWarning() << "WiredSensorSlotManagement::allocateSlot " << sensor->sensorUuid() << " invalid channel "
                   << channel;
        sensor->setVirtualChannelType(0);
        return false;
    }
    const SharedSensor occupant = entry->second.lock();
    if (holdsItsOwnPort(occupant, channel, sensor)) {
        qDebug() << "WiredSensorSlotManagement::allocateSlot " << sensor->sensorUuid() << " channel " << channel
                 << "is held by " << occupant->sensorUuid() << ", which reports the same port";
        sensor->setVirtualChannelType(0);
        return false;
    }
    if (occupant) {
        qDebug() << "WiredSensorSlotManagement::allocateSlot " << sensor->sensorUuid() << " channel " << channel
                 << "is occupied by " << occupant->sensorUuid() << ". Removing it";
        // The displaced sensor leaves the model along with its tile, so it does not stay listed
        // without one. The local shared pointer keeps it alive through the removal.
        model.removeSensor(occupant);
    }
    entry->second.reset();
    qDebug() << "WiredSensorSlotManagement::allocateSlot " << sensor->sensorUuid() << " channel " << channel
             << " is allocated";
    entry->second = sensor;
    sensor->setVirtualChannelType(channel);
    return true;
}

// Only releases the old place; true tells the caller that the sensor now needs a new one. A sensor
// on tile 1 that reports port 3 is taken off tile 1 and out of the model and gets virtual channel
// 0, while tile 3 is left alone.
bool WiredSensorSlotManagement::handleAnySlotChange(const SharedSensor& sensor, ChannelMap& channels,
                                                    SensorListModel& model) const {
    const int current = static_cast<int>(sensor->virtualChannelType());
    const int expected = static_cast<int>(sensor->channelType());
    if (current == expected) return false;
    qDebug() << "WiredSensorSlotManagement::handleAnySlotChange " << sensor->sensorUuid() << " slot change detected";
    qDebug() << "WiredSensorSlotManagement::handleAnySlotChange " << sensor->sensorUuid()
             << " current channel:" << current << ", expected channel:" << expected;
    const auto entry = channels.find(current);
    // The tile may have passed to another sensor in the meantime, whose entry must not be cleared.
    if (entry != channels.end() && entry->second.lock() == sensor) {
        qDebug() << "WiredSensorSlotManagement::handleAnySlotChange " << sensor->sensorUuid()
                 << " reset channelmap for channel:" << current;
        entry->second.reset();
    }
    model.removeSensor(sensor);
    sensor->setVirtualChannelType(0);
    return true;
}

// One expired entry is enough, whichever key it has, since a wireless sensor is not bound to a
// port.
bool WirelessSensorSlotManagement::isSlotAvailable(const SharedSensor& sensor, const ChannelMap& channels,
                                                   const IAutoReadChecker& checker) const {
    bool available = false;
    if (!checker.isAnyAutoReadActive())
        for (const auto& entry : channels) available = available || entry.second.expired();
    qDebug() << "WirelessSensorSlotManagement::isSlotAvailable " << sensor->sensorUuid() << " "
             << boolText(available);
    return available;
}

bool WirelessSensorSlotManagement::allocateSlot(const SharedSensor& sensor, ChannelMap& channels,
                                                const IAutoReadChecker&, SensorListModel&) const {
    // Searches afresh rather than relying on an earlier isSlotAvailable(), so a full map is
    // handled here too.
    const auto entry = firstFree(channels);
    if (entry == channels.end()) {
        qWarning() << "WirelessSensorSlotManagement::allocateSlot failed for " << sensor->sensorUuid();
        sensor->setVirtualChannelType(0);
        return false;
    }
    entry->second = sensor;
    sensor->setVirtualChannelType(entry->first);
    qDebug() << "WirelessSensorSlotManagement::allocateSlot " << sensor->sensorUuid() << " allocated slot "
             << entry->first;
    return true;
}

// Frees the first tile whose occupant has the sensor's identifier and takes the sensor out of the
// model. For a sensor on no tile, neither the map nor the model is touched.
void WirelessSensorSlotManagement::handleValidStateChange(const SharedSensor& sensor, ChannelMap& channels,
                                                          SensorListModel& model) const {
    for (auto& [channel, entry] : channels) {
        const SharedSensor occupant = entry.lock();
        if (!occupant || occupant->sensorUuid() != sensor->sensorUuid()) continue;
        qWarning() << "WirelessSensorSlotManagement::handleValidStateChange " << sensor->sensorUuid()
                   << " changed. Removed from slot " << channel;
        entry.reset();
        model.removeSensor(sensor);
        return;
    }
}

}  // namespace korvane::frontend::sensors
