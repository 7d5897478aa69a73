#pragma once

// One sensor's settings of one kind as a JSON document: from the sensor itself, from its
// "settings.json" or from the runtime-settings cache, depending on the kind.

#include <string>

namespace sensorstore {

bool GetSettingsDocument(const std::string& uniqueId, const std::string& kind, const std::string& format,
                         std::string& out);
bool SetSettingsDocument(const std::string& uniqueId, const std::string& kind, const std::string& format,
                         const std::string& text);

}  // namespace sensorstore
