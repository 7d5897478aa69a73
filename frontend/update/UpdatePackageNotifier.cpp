/*
 * Turns storage device events into update package notices and lists the packages of the devices
 * the watcher knows at the time of the call.
 */
#include "frontend/update/UpdatePackageNotifier.h"

UpdatePackageFsNotifier::UpdatePackageFsNotifier(std::shared_ptr<korvane::StorageDevWatcherImp> storageWatcher)
    : watcher(std::move(storageWatcher)) {
    // The callback captures a raw this, so the id is kept for the destructor to unregister it
    // before the object goes away.
    watcherRegistrationId = watcher->registerCallback(
        [this](std::shared_ptr<korvane::StorageDev> device, korvane::StorageDevEvents event) {
            onStorageDevEvent(device, event);
        });
}

UpdatePackageFsNotifier::~UpdatePackageFsNotifier() { watcher->unregisterCallback(watcherRegistrationId); }

std::vector<std::shared_ptr<korvane::UpdatePackage>> UpdatePackageFsNotifier::getUpdatePackages() {
    std::vector<std::shared_ptr<korvane::UpdatePackage>> packages;
    for (const auto& device : watcher->devices()) {
        const auto found = device->updatePackages();
        packages.insert(packages.end(), found.begin(), found.end());
    }
    return packages;
}

void UpdatePackageFsNotifier::onStorageDevEvent(std::shared_ptr<korvane::StorageDev> device,
                                                korvane::StorageDevEvents event) {
    // Other device events give no notice. On removal the device is still asked for its packages,
    // so one that lists three gives three kPackageRemoved notices.
    if (event != korvane::kDeviceAdded && event != korvane::kDeviceRemoved) return;
    const UpdatePackageNotifierEvent packageEvent = event == korvane::kDeviceAdded ? kPackageAdded : kPackageRemoved;
    for (const auto& package : device->updatePackages()) notify(package, packageEvent);
}
