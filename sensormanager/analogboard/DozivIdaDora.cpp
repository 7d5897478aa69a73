#include "analogboard/DozivIdaDora.h"

#include "VEX_Comm/SimpleSerial.h"
#include "korvane_inter_lab_comm.pb.h"

#include <Poco/Clock.h>

#include <cstdio>
#include <iostream>

namespace {

constexpr uint32_t kBaudRate = 38400;
constexpr int64_t kStageBudgetMs = 200;
constexpr Poco::Clock::ClockDiff kStageBudgetUs = kStageBudgetMs * 1000;

void hexDump(const DozivIdaDora::Bytes& bytes) {
    for (uint8_t byte : bytes) std::printf("0x%02X, ", byte);
    std::printf("\n");
}

template <class Message>
bool parsePayload(const DozivIdaDora::Bytes& payload, Message& message) {
    return message.ParseFromArray(payload.data(), static_cast<int>(payload.size()));
}

}  // namespace

DozivIdaDora::DozivIdaDora(const std::string& port, bool debugOutput)
    : serial(CreateSimpleSerial()), debug(debugOutput) {
    serial->Init(port.c_str(), kBaudRate, 'N', 1);
}

DozivIdaDora::~DozivIdaDora() { serial->Close(); }

void DozivIdaDora::dump(const char* title, const Bytes& bytes) const {
    if (!debug) return;
    std::printf("%s", title);
    hexDump(bytes);
    std::fflush(stdout);
}

int DozivIdaDora::SendCommand(uint16_t command, const Bytes& payload) {
    if (payload.size() > 0xFFFF) return -1;
    if (debug) dump("[DEBUG] Header: \n", korvane::intermodule::BuildFrameStart(command, payload.size()));
    const Bytes frame = korvane::intermodule::BuildFrame(command, payload);
    if (debug) std::printf("[DEBUG] CRC: %X\n", (frame[frame.size() - 2] << 8) | frame.back());
    dump("[DEBUG] Send: \n", frame);
    // A reply that came after its receive gave up must not answer this request.
    serial->PurgeRx();
    return serial->Write(frame.data(), frame.size()) == frame.size() ? 0 : -1;
}

DozivIdaDora::Bytes DozivIdaDora::readStage(std::size_t wanted) {
    Bytes received(wanted);
    std::size_t count = 0;
    const Poco::Clock start;
    while (count < wanted) {
        const Poco::Clock::ClockDiff elapsed = start.elapsed();
        if (elapsed >= kStageBudgetUs) break;
        const auto timeoutMs = static_cast<std::size_t>(kStageBudgetMs - elapsed / 1000);
        const std::size_t got = serial->ReadTimeout(received.data() + count, wanted - count, timeoutMs);
        if (got == 0) break;
        count += got;
    }
    received.resize(count);
    return received;
}

DozivIdaDora::Bytes DozivIdaDora::ReceiveReply(uint16_t& command) {
    command = 0;
    uint8_t headerLength = 0;
    if (serial->ReadTimeout(&headerLength, 1, kStageBudgetMs) != 1) {
        std::cerr << "Timeout reading header size byte!\n";
        return {};
    }
    if (debug) {
        std::printf("Number of bytes to receive: ");
        hexDump(Bytes{headerLength});
    }
    if (headerLength == 0) {
        std::cout << "No bytes to receive!\n" << std::flush;
        return {};
    }
    const Bytes header = readStage(headerLength);
    if (header.size() < headerLength) {
        std::cerr << "Timeout reading header!\n";
        return {};
    }
    Bytes frame{headerLength};
    frame.insert(frame.end(), header.begin(), header.end());
    dump("[DEBUG] Received data: ", frame);
    if (frame.size() < 1 + korvane::intermodule::kMinimumHeaderLength) {
        std::cerr << "Header too short!\n";
        return {};
    }
    const auto frameCommand = static_cast<uint16_t>((frame[3] << 8) | frame[4]);

    const Bytes length = readStage(2);
    if (length.size() < 2) {
        std::cerr << "Timeout reading payload size!\n";
        return {};
    }
    dump("[DEBUG] Number of bytes to receive (payload): ", length);
    frame.insert(frame.end(), length.begin(), length.end());
    const std::size_t payloadLength = (static_cast<std::size_t>(length[0]) << 8) | length[1];

    const Bytes rest = readStage(payloadLength + 2);
    if (rest.size() < payloadLength + 2) {
        std::cerr << "Timeout reading payload!\n";
        return {};
    }
    dump("[DEBUG] Received payload: ", rest);
    frame.insert(frame.end(), rest.begin(), rest.end());
    dump("[DEBUG] Complete data: ", frame);

    const auto received = static_cast<uint16_t>((frame[frame.size() - 2] << 8) | frame.back());
    const uint16_t computed = korvane::intermodule::Crc16(frame.data(), frame.size() - 2);
    if (debug) std::printf("[DEBUG] CRC: received 0x%X, calculated 0x%X\n", received, computed);
    if (received != computed) {
        // A damaged frame is never used: its payload and command may be anything.
        std::cerr << "Wrong CRC received" << std::endl;
        return {};
    }
    command = frameCommand;
    return Bytes(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(payloadLength));
}

DozivIdaDora::Bytes DozivIdaDora::exchange(uint16_t command) {
    if (SendCommand(command, korvane::intermodule::EmptyRequestPayload()) != 0) return {};
    uint16_t replyCommand = 0;
    return ReceiveReply(replyCommand);
}

uint32_t DozivIdaDora::QueryDeviceType() {
    const Bytes payload = exchange(GET_DEVICE_TYPE);
    TrmMessageReply reply;
    if (payload.empty() || !parsePayload(payload, reply)) return 0;
    return static_cast<uint32_t>(reply.payload() & 0xFFFFFFFFu);
}

int DozivIdaDora::QuerySerialNumber(TrmSerialNumber& serialNumber) {
    const Bytes payload = exchange(GET_SERIAL_NUMBER);
    if (payload.empty()) return -1;
    return parsePayload(payload, serialNumber) ? 0 : -1;
}

int DozivIdaDora::QuerySwVersion(TrmSoftwareVersion& version) {
    const Bytes payload = exchange(GET_SW_VERSION);
    TrmSoftwareVersion parsed;
    if (payload.empty() || !parsePayload(payload, parsed)) return -1;
    version.CopyFrom(parsed);
    return 0;
}
