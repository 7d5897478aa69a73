#include "store/SensorPortFacade.h"

#include <mutex>

namespace sensorstore {

namespace {

std::mutex& facadeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<ISensorPortFacade>& facadeHolder() {
    static std::shared_ptr<ISensorPortFacade> facade = std::make_shared<NoSensorsPortFacade>();
    return facade;
}

}  // namespace

std::shared_ptr<ISensorPortFacade> sensorPortFacade() {
    std::lock_guard<std::mutex> lock(facadeMutex());
    return facadeHolder();
}

void setSensorPortFacade(std::shared_ptr<ISensorPortFacade> facade) {
    std::lock_guard<std::mutex> lock(facadeMutex());
    facadeHolder() = facade ? std::move(facade) : std::make_shared<NoSensorsPortFacade>();
}

}  // namespace sensorstore
