#pragma once

#include <functional>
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
    virtual bool SetValue(const std::string& key, const std::string& value);
    virtual std::optional<std::string> GetValue(const std::string& key);
    virtual std::map<std::string, std::string> GetAllValues();

    // Gives the host name label for a device-information file, or none.
    using HostnameDeriver = std::function<std::optional<std::string>(const std::string& deviceInfoPath)>;

    const std::string& GetFilePath() const { return path; }
    // Writes a non-empty value; an empty one removes the key (an absent key counts as removed).
    bool SetOrRemoveValue(const std::string& key, const std::string& value);
    // Stores product name and model as the device name, dashes shown as blanks; removes it when
    // both are empty.
    bool UpdateDeviceName();
    // Stores the deriver's label as a derived host name unless the stored one is manual.
    bool RederiveHostname(const HostnameDeriver& deriver);

    // Product name and model joined by a blank, every '-' shown as a blank.
    static std::string composeDeviceName(const std::string& productName, const std::string& model);
    // 1 to 63 of a-z, 0-9 and '-', no leading, trailing or doubled '-'.
    static bool isCanonicalDnsLabel(const std::string& label);

private:
    bool removeValue(const std::string& key);

    std::string path;
};

}  // namespace korvane::tools::prod
