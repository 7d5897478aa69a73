#pragma once

#include <QTextStream>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct VEX_ADAPTER_PORT {
    std::string name;            // by-path target without "/dev/", e.g. "ttyUSB0"
    std::vector<int> usbPath;    // bus, then hub ports from the root outwards
};

struct UsbIdentifiers {
    std::optional<uint16_t> vendor;
    std::optional<uint16_t> product;
};

// Where the by-path links live: KORVANE_SERIAL_BY_PATH, else "/dev/serial/by-path".
std::string SerialByPathRoot();
void SetSerialByPathRoot(const std::string& root);
// USB identifiers of a port by device name; the serial-port library's view by default.
void SetUsbIdentifierLookup(std::function<UsbIdentifiers(const std::string&)> lookup);

void ListSerialPorts(QTextStream& out);
std::vector<VEX_ADAPTER_PORT> FindAdapterPorts(const std::vector<uint16_t>& vendors,
                                               const std::vector<uint16_t>& products);
bool ParseUsbLocation(const std::string& byPathName, VEX_ADAPTER_PORT& port);

// Vendor-independent product identifier of the sensor adapters.
constexpr uint16_t kAdapterProductId = 1001;
