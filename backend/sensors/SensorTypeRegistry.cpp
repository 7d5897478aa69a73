/*
 * Builds a map of sensor handlers by calling a factory for each requested type code, then answers
 * lookups by code from that map. Handlers are shared, so one handed out outlives the registry if
 * the caller keeps it. An unknown code yields null.
 */
#include "sensors/SensorTypeRegistry.h"

namespace korvane::sensor {

namespace {
constexpr int kFirstSettingsCase = sspb::SensorSettings::kPh;
constexpr int kLastSettingsCase = sspb::SensorSettings::kBod;
constexpr int kSettingsCaseOffset = 9;
}  // namespace

SensorTypeRegistry SensorTypeRegistry::build(const std::set<int>& types, const Factory& factory) {
    SensorTypeRegistry registry;
    if (!factory) return registry;
    for (int code : types) {
        if (HandlerPtr handler = factory(code)) registry.registerHandler(std::move(handler));
    }
    return registry;
}

void SensorTypeRegistry::registerHandler(HandlerPtr handler) {
    if (!handler) return;
    // Read first, because the move below empties the local pointer.
    const int code = handler->getSensorType();
    handlers[code] = std::move(handler);
}

SensorTypeRegistry::HandlerPtr SensorTypeRegistry::handlerFor(int typeCode) const {
    const auto it = handlers.find(typeCode);
    return it == handlers.end() ? nullptr : it->second;
}

std::set<int> SensorTypeRegistry::registeredTypes() const {
    std::set<int> codes;
    for (const auto& entry : handlers) codes.insert(entry.first);
    return codes;
}

int sensorTypeOfSettingsCase(int settingsCase) {
    // An unset protobuf oneof has case 0, lower than any field number, so it lands here.
    if (settingsCase < kFirstSettingsCase || settingsCase > kLastSettingsCase) return 0;
    return settingsCase - kSettingsCaseOffset;
}

}  // namespace korvane::sensor
