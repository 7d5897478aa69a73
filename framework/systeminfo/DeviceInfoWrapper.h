#pragma once

#include <map>
#include <optional>
#include <string>

namespace korvane::tools::prod {

// Reads and writes the device-information file (INI in the Qt settings dialect). Every call
// opens the file anew; nothing is cached. Keys of other sections than the general one are
// written as section/key.
class DeviceInfoWrapper {
public:
    explicit DeviceInfoWrapper(const std::string& path);
    virtual ~DeviceInfoWrapper() = default;

    // True when the value has been stored and written to the file.
    virtual bool setValue(const std::string& key, const std::string& value);
    virtual std::optional<std::string> getValue(const std::string& key);
    virtual std::map<std::string, std::string> getAllValues();

private:
    std::string path;
};

}  // namespace korvane::tools::prod
