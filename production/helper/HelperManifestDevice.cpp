#include "Helper.h"
#include "frontend/storage/StorageDevWatcherImp.h"

namespace korvane::tools::prod {

namespace {
const std::string kProdManifestFileName = "kvn_prod_manifest.json";
}

std::shared_ptr<StorageDev> Helper::FindProdManifestDevice(StorageDevWatcherImp& watcher) {
    for (const auto& device : watcher.devices()) {
        if (device->isPresent() && device->hasUpdatePackage() && device->containsRegularFile(kProdManifestFileName)) {
            return device;
        }
    }
    return nullptr;
}

bool Helper::HasProdManifestDevice(StorageDevWatcherImp& watcher) {
    return FindProdManifestDevice(watcher) != nullptr;
}

}  // namespace korvane::tools::prod
