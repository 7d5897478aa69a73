#include "VEX_Comm/PortDiscovery.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

std::mutex settingsMutex;
std::string byPathRoot;
std::function<UsbIdentifiers(const std::string&)> identifierLookup;

UsbIdentifiers libraryIdentifiers(const std::string& name) {
    const QSerialPortInfo info(QString::fromStdString(name));
    UsbIdentifiers ids;
    if (info.hasVendorIdentifier()) ids.vendor = info.vendorIdentifier();
    if (info.hasProductIdentifier()) ids.product = info.productIdentifier();
    return ids;
}

bool passes(const std::optional<uint16_t>& id, const std::vector<uint16_t>& list) {
    return list.empty() || (id && std::find(list.begin(), list.end(), *id) != list.end());
}

bool parseDecimal(const std::string& text, int& value) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), ::isdigit)) return false;
    value = std::stoi(text);
    return true;
}

}  // namespace

std::string SerialByPathRoot() {
    std::lock_guard<std::mutex> lock(settingsMutex);
    if (!byPathRoot.empty()) return byPathRoot;
    const char* env = std::getenv("KORVANE_SERIAL_BY_PATH");
    return (env && *env) ? env : "/dev/serial/by-path";
}

void SetSerialByPathRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(settingsMutex);
    byPathRoot = root;
}

void SetUsbIdentifierLookup(std::function<UsbIdentifiers(const std::string&)> lookup) {
    std::lock_guard<std::mutex> lock(settingsMutex);
    identifierLookup = std::move(lookup);
}

void ListSerialPorts(QTextStream& out) {
    out.setCodec("UTF-8");
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        out << "\n";
        out << "Port: " << info.portName() << "\n";
        out << "Location: " << info.systemLocation() << "\n";
        out << "Description: " << info.description() << "\n";
        out << "Manufacturer: " << info.manufacturer() << "\n";
        out << "Serial number: " << info.serialNumber() << "\n";
        out << "Vendor Identifier: " << (info.hasVendorIdentifier() ? QString::number(info.vendorIdentifier()) : QString())
            << "\n";
        out << "Product Identifier: "
            << (info.hasProductIdentifier() ? QString::number(info.productIdentifier()) : QString()) << "\n";
    }
    out.flush();
}

bool ParseUsbLocation(const std::string& name, VEX_ADAPTER_PORT& port) {
    const auto usb = name.find("-usb-");
    if (usb == std::string::npos) return false;
    const auto start = usb + 5;
    const auto firstColon = name.find(':', start);
    if (firstColon == std::string::npos) return false;
    const auto lastColon = name.rfind(':');
    if (lastColon == firstColon) return false;
    std::vector<int> path;
    int value = 0;
    // Names the device manager creates always carry numbers here; anything else is no adapter.
    if (!parseDecimal(name.substr(start, firstColon - start), value)) return false;
    path.push_back(value);
    std::string chain = name.substr(firstColon + 1, lastColon - firstColon - 1);
    std::size_t pos = 0;
    for (;;) {
        const auto dot = chain.find('.', pos);
        if (!parseDecimal(chain.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos), value))
            return false;
        path.push_back(value);
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    port.usbPath = std::move(path);
    return true;
}

std::vector<VEX_ADAPTER_PORT> FindAdapterPorts(const std::vector<uint16_t>& vendors,
                                               const std::vector<uint16_t>& products) {
    std::vector<VEX_ADAPTER_PORT> ports;
    const fs::path root = SerialByPathRoot();
    std::error_code error;
    if (!fs::is_directory(root, error)) return ports;
    std::function<UsbIdentifiers(const std::string&)> lookup;
    {
        std::lock_guard<std::mutex> lock(settingsMutex);
        lookup = identifierLookup ? identifierLookup : libraryIdentifiers;
    }
    for (const auto& entry : fs::directory_iterator(root, error)) {
        const std::string absolute = fs::absolute(entry.path(), error).string();
        fs::path target = fs::read_symlink(entry.path(), error);
        if (error) {
            error.clear();
            continue;
        }
        // The device manager writes these links relative to their folder ("../../ttyUSB0").
        if (target.is_relative()) target = (fs::path(absolute).parent_path() / target).lexically_normal();
        const std::string targetText = target.string();
        if (targetText.compare(0, 5, "/dev/") != 0) continue;
        VEX_ADAPTER_PORT port;
        port.name = targetText.substr(5);
        const UsbIdentifiers ids = lookup(port.name);
        if (!passes(ids.vendor, vendors) || !passes(ids.product, products)) continue;
        if (!ParseUsbLocation(absolute, port)) continue;
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(),
              [](const VEX_ADAPTER_PORT& a, const VEX_ADAPTER_PORT& b) { return a.usbPath < b.usbPath; });
    return ports;
}
