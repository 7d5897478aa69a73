#include "BoardAccess.h"

#include "BoardExchanges.h"
#include "BootloaderLink.h"
#include "UpdateFile.h"
#include "VEX_Comm/PortDiscovery.h"
#include "VEX_Comm/SimpleSerial.h"
#include "VEXComm.h"
#include "WaitUntil.h"
#include "FirmwareVersion.h"
#include "korvane_inter_lab_comm.pb.h"

#include <QSerialPortInfo>
#include <QTextStream>

#include <cstdio>
#include <iostream>

namespace {

constexpr unsigned kChannel = 1;

// Opens channel 1 on the port, sends the line and returns the reply within timeoutMs.
std::string exchangeLine(const std::string& text, int timeoutMs) {
    VEXComm_send(kChannel, text + "\r\n");
    return VEXComm_getResponse(kChannel, timeoutMs);
}

void openChannel(const std::string& port) {
    SetPortName(static_cast<int>(kChannel), port);
    VEXComm_open(kChannel, kBootloaderBaud);
}

uint64_t readVexVersion(std::string& port) {
    if (port.empty()) port = findPortByProductId();
    openChannel(port);
    const std::string reply = exchangeLine("A.2001", 1000);
    VEXComm_close(kChannel);
    const auto hash = reply.find('#');
    if (hash == std::string::npos || hash + 1 >= reply.size()) return kNoVersion;
    unsigned major = 0, minor = 0, patch = 0;
    char first = 0, second = 0;
    if (std::sscanf(reply.c_str() + hash + 1, "%u%c%u%c%u", &major, &first, &minor, &second, &patch) != 5 ||
        first != '.' || second != '.')
        return kNoVersion;
    std::cout << "Software Version: " << major << "." << minor << "." << patch << std::endl;
    return makeVersion(major, minor, patch);
}

}  // namespace

bool enterBootloaderVex(const std::string& port) {
    openChannel(port);
    const bool entered = exchangeLine("A.1000", 1000) == "!\r\n" && exchangeLine("A.1250", 2000) == "!\r\n";
    VEXComm_close(kChannel);
    return entered;
}

bool waitForBootloader(int32_t deviceType, std::string& port, UpdateFile& file, int& pollCounter) {
    sleepMs(1000);
    if (deviceType == DEVICETYPE_VEX) {
        const std::string found = firstVexBootloaderPort();
        if (!found.empty()) port = found;
    }
    std::cout << "\rWaiting for BTL USB comm " << ++pollCounter << std::endl;
    if (port.empty() || !BTL_openPort(port, kBootloaderBaud)) return false;
    if (file.readInfo()) return true;
    BTL_closePort();
    return false;
}

uint64_t readFirmwareVersion(int32_t deviceType, std::string& port) {
    if (deviceType == DEVICETYPE_VEX) return readVexVersion(port);
    if (deviceType != DEVICETYPE_BULP) return kNoVersion;
    if (port.empty()) port = kBulpPort;
    return korvane::dozividadora::readBoardFirmwareVersion(port, true);
}

bool sendCommandVex(std::string port, const std::string& command) {
    if (port.empty()) port = findPortByProductId();
    if (port.empty()) {
        std::cerr << "No valid UART port found!" << std::endl;
        return false;
    }
    openChannel(port);
    const std::string reply = exchangeLine(command, 1000);
    if (reply.empty()) {
        std::cerr << "No response from VEX board!" << std::endl;
        return false;
    }
    std::cout << reply << std::endl;
    return true;
}

std::string findPortByProductId(const std::string& serialNumber) {
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (!info.hasProductIdentifier()) continue;
        const auto product = info.productIdentifier();
        if (product != kVexProductId && product != kVexBootloaderProductId) continue;
        if (serialNumber.empty() || info.serialNumber().toStdString() == serialNumber)
            return info.systemLocation().toStdString();
    }
    return {};
}

std::string firstVexBootloaderPort() {
    const auto ports = FindAdapterPorts({}, {kVexBootloaderProductId});
    return ports.empty() ? std::string() : ports.front().name;
}

void listSerialPorts(std::ostream& out) {
    QString text;
    QTextStream stream(&text);
    ListSerialPorts(stream);
    out << text.toStdString() << std::flush;
}
