/*
 * Decides which sensors appear in the connected, calibration and wireless models. Each handler
 * receives list events, tests the sensor against its filter and then adds, refreshes or drops it
 * in its own model. The connected handler additionally assigns tiles through a wired or a wireless
 * strategy, both working on one channel map. The calibration handler draws on the connected
 * handler's model and therefore depends on being notified after it.
 */
#include "frontend/sensors/SensorListHandlers.h"

#include <QDebug>

#include <algorithm>
#include <stdexcept>

namespace korvane::frontend::sensors {

namespace {

// Caps the tile entries but not the model's maximum: a maximum of 6 creates tiles 1 to 4, a
// maximum of 2 creates tiles 1 and 2.
constexpr int kMaxTiles = 4;

SensorListFilter connectedOnly() {
    SensorListFilter filter;
    filter.sensorConnected = true;
    return filter;
}

SensorListFilter availableWireless() {
    SensorListFilter filter;
    filter.isAvailable = true;
    filter.connectionType = kConnectionWireless;
    return filter;
}

}  // namespace

SensorListHandler::SensorListHandler(SensorListFilter filter, std::string name)
    : filter(std::move(filter)), listModel(std::make_unique<SensorListModel>()), handlerName(std::move(name)) {}

// Removes by adapter pointer; a sensor this handler never accepted is simply not found.
void SensorListHandler::onSensorRemoved(const SharedSensor& sensor) {
    qDebug() << QString::fromStdString(handlerName) << " onSensorRemoved " << sensor->sensorUuid();
    listModel->removeSensor(sensor);
}

void SensorListHandler::setFilter(const SensorListFilter& next) {
    filter = next;
    // Runs after the new filter is stored, so the hook already tests against it. The base hook
    // does nothing: a handler that does not override it applies the filter only as further updates
    // arrive.
    handleFilterChange();
}

ActiveSensorListHandler::ActiveSensorListHandler(int maxSensors, std::shared_ptr<std::vector<QString>> autoReadSensors,
                                                 SensorCallback slotAllocated, SensorCallback sensorAccepted)
    : SensorListHandler(connectedOnly(), "ActiveSensorListHandler"),
      autoReadChecker(autoReadSensors),
      onSlotAllocated(std::move(slotAllocated)),
      onSensorAccepted(std::move(sensorAccepted)) {
    listModel->setMaxSensorsCount(maxSensors);
    // The bare subscript is what creates each tile entry, with no occupant. A maximum of zero or
    // less creates none.
    for (int channel = 1; channel <= std::min(maxSensors, kMaxTiles); ++channel) channels[channel];
}

// Occupants are compared by identifier, and entries whose sensor is already gone lock to null and
// are skipped. The sensor is also forgotten as unplaced, so a new allocation failure after it
// returns is logged again.
void ActiveSensorListHandler::onSensorRemoved(const SharedSensor& sensor) {
    for (auto& [channel, entry] : channels) {
        const SharedSensor occupant = entry.lock();
        if (occupant && occupant->sensorUuid() == sensor->sensorUuid()) entry.reset();
    }
    unplaced.erase(sensor->sensorUuid());
    SensorListHandler::onSensorRemoved(sensor);
}

const ISlotManagement& ActiveSensorListHandler::strategyFor(const SharedSensor& sensor) const {
    const auto channel = sensor->channelType();
    if (channel == TlEnums::SensorChannelType::Wireless) return wirelessSlotManagement;
    if (channel >= TlEnums::SensorChannelType::ChannelA && channel <= TlEnums::SensorChannelType::ChannelD)
        return wiredSlotManagement;
    // Thrown before any tile or model is touched. SensorList catches it, logs it and goes on with
    // the next subscriber.
    throw std::runtime_error("ActiveSensorListHandler Unsupported Channel");
}

// A sensor failing the filter is left to the strategy's state change handling. A new one must
// first be granted a tile; a known one is checked for a slot change. Only sensors that pass reach
// the callbacks and the model.
void ActiveSensorListHandler::handleSensorUpdate(const SharedSensor& sensor) {
    const ISlotManagement& strategy = strategyFor(sensor);
    if (!matches(sensor)) {
        strategy.handleValidStateChange(sensor, channels, *listModel);
        return;
    }
    if (strategy.isNewSensor(sensor, channels)) {
        if (!strategy.isSlotAvailable(sensor, channels, autoReadChecker)) {
            // Tiles are numbered from 1, so 0 marks a sensor without one. It is not added here and
            // is tried again at its next update.
            sensor->setVirtualChannelType(0);
            qDebug() << "ActiveSensorListHandler::handleSensorUpdate Slot not available for new sensor :"
                     << sensor->sensorUuid();
            return;
        }
        if (!strategy.allocateSlot(sensor, channels, autoReadChecker, *listModel)) {
            // Written once while the sensor stays unplaced, not at every update.
            if (unplaced.insert(sensor->sensorUuid()).second)
                qWarning() << "ActiveSensorListHandler::handleSensorUpdate Failed to allocate slot for new sensor :"
                           << sensor->sensorUuid();
            sensor->setVirtualChannelType(0);
            return;
        }
        unplaced.erase(sensor->sensorUuid());
        qDebug() << "ActiveSensorListHandler::handleSensorUpdate Allocated slot for sensor:" << sensor->sensorUuid()
                 << "to VChannel:" << static_cast<int>(sensor->virtualChannelType());
        // Called only on placement, whereas onSensorAccepted follows every accepted update. Both
        // run before the model changes, so views read whatever the callbacks have set.
        if (onSlotAllocated) onSlotAllocated(sensor);
    } else if (strategy.handleAnySlotChange(sensor, channels, *listModel)) {
        qDebug() << "ActiveSensorListHandler::handleSensorUpdate sensor not valid anymore " << sensor->sensorUuid();
        // Returning here matters: going on would put the sensor back into the model.
        return;
    }
    if (onSensorAccepted) onSensorAccepted(sensor);
    listModel->addOrUpdateSensor(sensor);
}

// Starts with a copy of the connected handler's filter; later changes to that filter are not
// followed. The connected handler must outlive this one.
CalibrationSensorListHandler::CalibrationSensorListHandler(ActiveSensorListHandler& active)
    : SensorListHandler(active.currentFilter(), "CalibrationSensorListHandler"), active(active) {}

// Membership is tested by adapter pointer in the connected model, which must already reflect this
// event. A sensor that has left that model or changed to an unwanted type is dropped; removing an
// absent one has no effect.
void CalibrationSensorListHandler::handleSensorUpdate(const SharedSensor& sensor) {
    if (active.model()->containsSensor(sensor) && matches(sensor))
        listModel->addOrUpdateSensor(sensor);
    else
        listModel->removeSensor(sensor);
}

// Rebuilt from the connected model at once, so a new choice of types shows without waiting for
// sensor updates. Clearing first is needed because adding never drops sensors the new filter
// rejects.
void CalibrationSensorListHandler::handleFilterChange() {
    qDebug() << "CalibrationSensorListHandler::handleFilterChange";
    listModel->clearSensors();
    for (const SharedSensor& sensor : active.model()->sensors())
        if (matches(sensor)) listModel->addOrUpdateSensor(sensor);
}

WirelessSensorListHandler::WirelessSensorListHandler(std::shared_ptr<bool> scanRunning)
    : SensorListHandler(availableWireless(), "WirelessSensorListHandler"), scanRunning(std::move(scanRunning)) {}

void WirelessSensorListHandler::handleSensorUpdate(const SharedSensor& sensor) {
    if (!matches(sensor)) {
        listModel->removeSensorByUuid(sensor->sensorUuid());
        return;
    }
    // Sensors already listed keep being refreshed after a scan ends, while new ones wait for the
    // next scan. A null flag counts as no scan running.
    if ((scanRunning && *scanRunning) || listModel->containsSensor(sensor)) listModel->addOrUpdateSensor(sensor);
}

}  // namespace korvane::frontend::sensors
