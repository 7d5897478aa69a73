#pragma once

// Everything a sensor object needs from outside, for a sensor given by its unique id: its
// static identity, slot, live values, calibrations and settings documents.

#include "store/SensorLookups.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ISensorNeeds {
public:
    virtual std::shared_ptr<ISensorStatic> GetStaticInfo(const std::string& uniqueId) = 0;
    // 0 not connected, 1 to 4 the wired ports A to D, 5 the wireless module.
    virtual int GetSlot(const std::string& uniqueId) = 0;
    // The last reading and its read time (host monotonic ms, 0 while none was read).
    virtual bool GetLastMeasurement(const std::string& uniqueId, double& first, double& second,
                                    int64_t& measuredAtMs) = 0;
    virtual void ListCalibrations(const std::string& uniqueId, std::vector<std::string>& ids) = 0;
    virtual bool WriteCalibration(const std::string& uniqueId, const std::string& jsonText) = 0;
    virtual bool GetCalibration(const std::string& uniqueId, const std::string& name, std::string& out) = 0;
    virtual void ReservedNotify(uint64_t value) = 0;
    virtual bool ReservedQuery() = 0;
    virtual bool SetSettings(const std::string& uniqueId, const std::string& kind, const std::string& format,
                             const std::string& jsonText) = 0;
    virtual bool GetSettings(const std::string& uniqueId, const std::string& kind, const std::string& format,
                             std::string& out) = 0;
    virtual ~ISensorNeeds() = default;
};

class SensorNeeds : public ISensorNeeds {
public:
    std::shared_ptr<ISensorStatic> GetStaticInfo(const std::string& uniqueId) override;
    int GetSlot(const std::string& uniqueId) override;
    bool GetLastMeasurement(const std::string& uniqueId, double& first, double& second, int64_t& measuredAtMs) override;
    void ListCalibrations(const std::string& uniqueId, std::vector<std::string>& ids) override;
    bool WriteCalibration(const std::string& uniqueId, const std::string& jsonText) override;
    bool GetCalibration(const std::string& uniqueId, const std::string& name, std::string& out) override;
    void ReservedNotify(uint64_t) override {}
    bool ReservedQuery() override { return false; }
    bool SetSettings(const std::string& uniqueId, const std::string& kind, const std::string& format,
                     const std::string& jsonText) override;
    bool GetSettings(const std::string& uniqueId, const std::string& kind, const std::string& format,
                     std::string& out) override;
};
