#include "BootloaderLink.h"

#include "VEX_Comm/SimpleSerial.h"

#include <chrono>
#include <iostream>
#include <memory>

using namespace korvane::bootloader;

namespace {

struct Link {
    std::unique_ptr<ISimpleSerial> port;
    BootloaderReplyParser parser;
};

Link& link() {
    static Link instance;
    return instance;
}

uint32_t nowMicroseconds() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

bool request(uint8_t command, const Bytes& data, BtlReply& reply, uint32_t timeoutMs) {
    BTL_sendFrame(command, data.data(), data.size());
    return BTL_receive(reply, timeoutMs);
}

uint32_t readU32At(const uint8_t* data, std::size_t at) { return readU32(data + at); }

}  // namespace

bool BTL_openPort(const std::string& name, uint32_t baud) {
    Link& l = link();
    if (l.port) return false;
    SerialPortOptions options;
    options.singleWrite = true;
    options.quiet = true;
    l.port.reset(OpenSerialByName(name, baud, 1, 'n', options));
    return l.port != nullptr;
}

void BTL_closePort() {
    Link& l = link();
    if (!l.port) return;
    l.port->Close();
    l.port.reset();
}

void BTL_sendFrame(uint8_t command, const uint8_t* data, std::size_t length) {
    const Bytes frame = buildFrame(kRequestControl, command, Bytes(data, data + length));
    for (const uint8_t byte : frame) WriteSerial(link().port.get(), &byte, 1);
}

bool BTL_receive(BtlReply& reply, uint32_t timeoutMs) {
    Link& l = link();
    reply = BtlReply{};
    l.parser.reset();
    const uint32_t start = nowMicroseconds();
    uint32_t tick = start;
    for (;;) {
        const uint32_t now = nowMicroseconds();
        while (now - tick >= 1000) {
            tick += 1000;
            l.parser.tick();
        }
        uint8_t byte = 0;
        if (ReadSerialTimeout(l.port.get(), &byte, 1, 1) == 1 && l.parser.feed(byte, reply)) return true;
        if (nowMicroseconds() - start > timeoutMs * 1000u) {
            std::cout << "TimeOut" << std::endl;
            return false;
        }
    }
}

bool BTL_parseInfo(const uint8_t* data, std::size_t length, BtlInfo& info) {
    if (length < 6) return false;
    const std::size_t nc = data[5];
    if (length <= 5 + nc + 1) return false;
    const std::size_t na = data[6 + nc];
    if (length < 15 + nc + na) return false;
    info.version = readU32At(data, 1);
    info.cpu.assign(reinterpret_cast<const char*>(data + 6), nc);
    info.application.assign(reinterpret_cast<const char*>(data + 7 + nc), na);
    info.rangeStart = readU32At(data, 7 + nc + na);
    info.rangeEnd = info.rangeStart + readU32At(data, 11 + nc + na);
    return true;
}

bool BTL_getInfo(BtlInfo& info) {
    BtlReply reply;
    if (!request(kGetInfo, {}, reply, 1000) || reply.acknowledged || reply.code != kGetInfo) return false;
    return BTL_parseInfo(reply.data, static_cast<std::size_t>(reply.length), info);
}

bool BTL_clearFlash() {
    BtlReply reply;
    if (!request(kClearFlash, {}, reply, 1000) || !reply.acknowledged) return false;
    return BTL_receive(reply, 25000) && reply.code == kFlashCleared && reply.length == 0;
}

bool BTL_programBlock(uint32_t address, const uint8_t* bytes, std::size_t count) {
    if (count > kMaxBlock) return false;
    Bytes data;
    appendU32(data, address);
    data.insert(data.end(), bytes, bytes + count);
    BtlReply reply;
    return request(kProgramBlock, data, reply, 3000) && reply.acknowledged;
}

bool BTL_startApp() {
    BtlReply reply;
    return request(kStartApp, {}, reply, 4000) && reply.acknowledged;
}

bool BTL_checksum(uint32_t& out, uint32_t start, uint32_t length) {
    Bytes data;
    if (start != 0 || length != 0) {
        appendU32(data, start);
        appendU32(data, length);
    }
    BtlReply reply;
    if (!request(kChecksum, data, reply, 1500) || !reply.acknowledged) return false;
    if (!BTL_receive(reply, 5000) || reply.code != kChecksum || reply.length < 5) return false;
    out = readU32At(reply.data, 1);
    return true;
}
