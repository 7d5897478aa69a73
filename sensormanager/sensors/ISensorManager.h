/*
 * Declares the abstract interface through which sensors are listed, looked up by id, scanned for
 * and connected. Scans and connections are started by one call and followed with others: StartScan
 * with GetScanStatus, ConnectSensor with GetConnectionState and GetAbortReason.
 */
#pragma once

// The one place where the HTTP side finds sensors: wired, wireless and the analog board.

#include "sensors/ISensor.h"

#include <memory>

enum WirelessConnectionState : int32_t {
    kWirelessNotFound = 0,
    kWirelessDisconnected = 1,
    kWirelessConnecting = 2,
    kWirelessConnected = 3,
    kWirelessDisconnecting = 4,
    kWirelessConnectionAborted = 5,
    kWirelessConnectFailed = 6,
};

enum WirelessAbortReason : int32_t {
    kAbortNone = 0,
    kAbortReadOnly = 1,
    kAbortScanStillActive = 2,
    kAbortOther = 3,
};

class ISensorManager {
public:
    using StringList = std::list<std::string>;

    virtual bool GetSensorIds(StringList& list) = 0;
    // The result can be null, so test it before use. Shared ownership keeps the sensor alive for a
    // caller even if the manager lets go of it.
    virtual std::shared_ptr<ISensor> GetSensor(const std::string& id) = 0;
    virtual std::shared_ptr<ISensorStatic> GetSensorStatic(const std::string& id) = 0;
    virtual bool StartScan() = 0;
    virtual bool GetScanStatus(std::string& scanId, int& secondsSinceStart) = 0;
    virtual bool GetWirelessSensorIds(StringList& list) = 0;
    virtual bool HasSensor(const std::string& id) = 0;
    virtual bool IsConnectionDesired(const std::string& id) = 0;
    virtual WirelessConnectionState GetConnectionState(const std::string& id) = 0;
    virtual WirelessAbortReason GetAbortReason(const std::string& id) = 0;
    virtual bool ConnectSensor(const std::string& id) = 0;
    virtual bool DisconnectSensor(const std::string& id) = 0;
    virtual void GetAdapterIds(StringList& list) = 0;
    // An adapter has the same interface as the whole, so code written for one works on the other.
    virtual std::shared_ptr<ISensorManager> GetAdapter(const std::string& adapterId) = 0;
    virtual ~ISensorManager() = default;
};
