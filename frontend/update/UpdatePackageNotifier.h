#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "frontend/storage/StorageDevWatcherImp.h"
#include "frontend/update/UpdatePackage.h"
#include "utils/CallbackRegistry.h"

enum UpdatePackageNotifierEvent { kPackageAdded = 0, kPackageRemoved = 1 };

using UpdatePackageCallback = std::function<void(std::shared_ptr<korvane::UpdatePackage>, UpdatePackageNotifierEvent)>;

// Tells the update manager which update packages exist and when one comes or goes.
class UpdatePackageNotifier : public korvane::utils::CallbackRegistry<UpdatePackageCallback> {
public:
    virtual ~UpdatePackageNotifier() = default;
    virtual std::vector<std::shared_ptr<korvane::UpdatePackage>> getUpdatePackages() = 0;
};

// The packages of the storage devices the watcher finds: a device's arrival and removal become
// one notice per package.
class UpdatePackageFsNotifier : public UpdatePackageNotifier {
public:
    explicit UpdatePackageFsNotifier(std::shared_ptr<korvane::StorageDevWatcherImp> watcher);
    ~UpdatePackageFsNotifier() override;

    std::vector<std::shared_ptr<korvane::UpdatePackage>> getUpdatePackages() override;
    void onStorageDevEvent(std::shared_ptr<korvane::StorageDev> device, korvane::StorageDevEvents event);

private:
    std::shared_ptr<korvane::StorageDevWatcherImp> watcher;
    std::uint64_t watcherRegistrationId = 0;
};
