#include "VEX_HttpServer/ApiModel.h"

#include <mutex>

namespace {

std::mutex mutex;
std::shared_ptr<ISensorManager> installed;

}  // namespace

std::shared_ptr<ISensorManager> ApiSensorManager() {
    std::lock_guard<std::mutex> lock(mutex);
    // The process-wide manager lives until exit: a non-owning pointer to it.
    if (!installed) installed = std::shared_ptr<ISensorManager>(std::shared_ptr<ISensorManager>{}, &GetSensorManagerInstance());
    return installed;
}

void SetApiSensorManager(std::shared_ptr<ISensorManager> manager) {
    std::lock_guard<std::mutex> lock(mutex);
    if (manager) installed = std::move(manager);
}
