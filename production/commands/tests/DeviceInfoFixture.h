#pragma once

#include <map>
#include <sstream>

#include "CommandsFixture.h"

// The device-information file below the root prefix, read back line by line without the
// settings store; the host-name script is the platform stand-in of the program directory.
class DeviceInfoFixture : public CommandsFixture {
protected:
    std::string infoPath() const { return root() + "/mnt/emmc_config/dev_info/kvn_device_info.ini"; }
    void removeHostnameScript() const { withoutStandIn("kvn_sys_set_hostname.sh"); }
    // The key=value entries of the file (section lines skipped).
    std::map<std::string, std::string> stored() const {
        std::map<std::string, std::string> entries;
        std::ifstream in(infoPath());
        for (std::string line; std::getline(in, line);) {
            const auto equals = line.find('=');
            if (line.empty() || line[0] == '[' || equals == std::string::npos) continue;
            entries[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return entries;
    }
    std::optional<std::string> stored(const std::string& key) const {
        const auto entries = stored();
        const auto it = entries.find(key);
        return it == entries.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void writeInfo(const std::string& entries) const {
        write("/mnt/emmc_config/dev_info/kvn_device_info.ini", "[General]\n" + entries);
    }
    // The tool's own log.
    std::string toolLog() const {
        std::ifstream in(homeDir() + "/korvane-korvane-factoryprobe.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool logged(const std::string& line) const { return toolLog().find(line) != std::string::npos; }
};
