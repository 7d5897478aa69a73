#pragma once

#include "frontend/sensors/AutoReadChecker.h"
#include "frontend/sensors/SensorList.h"
#include "frontend/sensors/SensorListModel.h"

#include <map>
#include <memory>

namespace korvane::frontend::sensors {

// Virtual channel (tile 1 to 4) to the adapter holding it; an expired entry is free.
using ChannelMap = std::map<int, std::weak_ptr<SensorAdapter>>;

// Decides which sensor occupies which tile; all state lives in the map and the adapters.
class ISlotManagement {
public:
    virtual ~ISlotManagement() = default;
    virtual bool isNewSensor(const SharedSensor& sensor, const ChannelMap& channels) const = 0;
    virtual bool isSlotAvailable(const SharedSensor& sensor, const ChannelMap& channels,
                                 const IAutoReadChecker& checker) const = 0;
    virtual bool allocateSlot(const SharedSensor& sensor, ChannelMap& channels, const IAutoReadChecker& checker,
                              SensorListModel& model) const = 0;
    virtual bool handleAnySlotChange(const SharedSensor& sensor, ChannelMap& channels,
                                     SensorListModel& model) const = 0;
    virtual void handleValidStateChange(const SharedSensor& sensor, ChannelMap& channels,
                                        SensorListModel& model) const = 0;
};

class BaseSlotManagement : public ISlotManagement {
public:
    // True unless an occupied entry holds a sensor of the same identifier.
    bool isNewSensor(const SharedSensor& sensor, const ChannelMap& channels) const override;
};

// A wired sensor takes the tile of its own port, evicting any occupant but a connected wired
// sensor that still reports that port.
class WiredSensorSlotManagement : public BaseSlotManagement {
public:
    bool isSlotAvailable(const SharedSensor& sensor, const ChannelMap& channels,
                         const IAutoReadChecker& checker) const override;
    bool allocateSlot(const SharedSensor& sensor, ChannelMap& channels, const IAutoReadChecker& checker,
                      SensorListModel& model) const override;
    bool handleAnySlotChange(const SharedSensor& sensor, ChannelMap& channels, SensorListModel& model) const override;
    void handleValidStateChange(const SharedSensor&, ChannelMap&, SensorListModel&) const override {}
};

// A wireless sensor borrows the lowest free tile and never evicts.
class WirelessSensorSlotManagement : public BaseSlotManagement {
public:
    bool isSlotAvailable(const SharedSensor& sensor, const ChannelMap& channels,
                         const IAutoReadChecker& checker) const override;
    bool allocateSlot(const SharedSensor& sensor, ChannelMap& channels, const IAutoReadChecker& checker,
                      SensorListModel& model) const override;
    bool handleAnySlotChange(const SharedSensor&, ChannelMap&, SensorListModel&) const override { return false; }
    void handleValidStateChange(const SharedSensor& sensor, ChannelMap& channels,
                                SensorListModel& model) const override;
};

}  // namespace korvane::frontend::sensors
