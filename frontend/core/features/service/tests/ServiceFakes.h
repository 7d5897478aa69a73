#pragma once

// Stand-ins of the system information, the update manager and the device-reset client for the
// service menu's controller tests.
#include "frontend/clients/DeviceResetServiceClient.h"
#include "frontend/update/IUpdateManager.h"
#include "systeminfo/ISystemInfo.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fakes {

using korvane::systeminfo::OptionalText;

// Every value is what the test put in; absent ones are nothing.
class SystemInfo : public korvane::systeminfo::ISystemInfo {
public:
    std::map<std::string, OptionalText> values;
    std::shared_ptr<int> loads = std::make_shared<int>(0);

    void load() override { ++*loads; }
    const korvane::systeminfo::InfoTable& getReleaseInfo() const override { return table; }
    const korvane::systeminfo::InfoTable& getDeviceInfo() const override { return table; }
    OptionalText getImageName() const override { return value("imageName"); }
    OptionalText getImageVersion() const override { return value("imageVersion"); }
    OptionalText getImageReleaseDate() const override { return value("imageReleaseDate"); }
    OptionalText getImageBuildTimestamp() const override { return value("imageBuildTimestamp"); }
    OptionalText getImageCodeName() const override { return value("imageCodeName"); }
    OptionalText getHardwareName() const override { return value("hardwareName"); }
    OptionalText getDistroName() const override { return value("distroName"); }
    OptionalText getDistroVersion() const override { return value("distroVersion"); }
    OptionalText getSerialNumber() const override { return value("serialNumber"); }
    OptionalText getDeviceType() const override { return value("deviceType"); }
    OptionalText getDeviceName() const override { return value("deviceName"); }
    OptionalText getBrand() const override { return value("brand"); }
    OptionalText getHostname() const override { return hostname ? *hostname : OptionalText(); }

    // Shared with the test, so the host name can change after the controller took the object.
    std::shared_ptr<OptionalText> hostname = std::make_shared<OptionalText>();

private:
    OptionalText value(const std::string& key) const {
        const auto found = values.find(key);
        return found == values.end() ? OptionalText() : found->second;
    }
    korvane::systeminfo::InfoTable table;
};

// Holds packages reported at start and records every call; raise() sends an event as the
// library does, on the calling thread.
//
// Locks: mutex guards the callbacks and is held while raise() calls them on its caller's thread.
class UpdateManager : public IUpdateManager {
public:
    std::vector<std::shared_ptr<korvane::UpdatePackage>> present;
    std::vector<std::string> calls;
    std::vector<std::string> startedUpdates;

    void start() override {
        calls.push_back("start");
        for (const auto& package : present) {
            raise(std::make_shared<UpdateManagerEvent>(UpdateManagerEvent::UPDATE_PACKAGE_ADDED, package, ""));
        }
    }
    void stop() override { calls.push_back("stop"); }
    void startUpdate(const std::string& uuid) override {
        calls.push_back("startUpdate");
        startedUpdates.push_back(uuid);
    }
    std::uint64_t registerCallback(const UpdateManagerCallback& callback) override {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back("register");
        callbacks[++lastId] = callback;
        return lastId;
    }
    void unregisterCallback(std::uint64_t id) override {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back("unregister");
        callbacks.erase(id);
    }
    void raise(const std::shared_ptr<UpdateManagerEvent>& event) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& entry : callbacks) entry.second(event);
    }
    void raise(int type, const std::string& text) { raise(std::make_shared<UpdateManagerEvent>(type, text)); }
    std::size_t registered() {
        std::lock_guard<std::mutex> lock(mutex);
        return callbacks.size();
    }

private:
    std::mutex mutex;
    std::uint64_t lastId = 0;
    std::map<std::uint64_t, UpdateManagerCallback> callbacks;
};

// Records every request; answers with the configured outcome.
class DeviceResetClient : public IDeviceResetServiceClient {
public:
    bool transportOk = true;
    bool accepted = true;
    std::vector<proto::korvane::ds::devicereset::DeviceResetRequest> requests;

    bool FactoryReset(const proto::korvane::ds::devicereset::DeviceResetRequest& request,
                      proto::korvane::ds::devicereset::DeviceResetResponse* response) override {
        requests.push_back(request);
        if (!transportOk) return false;
        response->mutable_status()->set_successfull(accepted);
        return true;
    }
};

}  // namespace fakes
