#include "VEXComm.h"

#include "VEX_Comm/SimpleSerial.h"
#include "WaitUntil.h"

#include <chrono>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned kChannels = 2;
constexpr std::size_t kBuffer = 512;
constexpr std::size_t kMaxCount = kBuffer - 1;
constexpr std::size_t kReadTimeoutMs = 100;
constexpr int64_t kLineTimeoutMs = 5000;
constexpr std::size_t kResponseBuffer = 60;

struct Slot {
    std::unique_ptr<ISimpleSerial> port;
    char buffer[kBuffer] = {};
    uint16_t count = 0;
    bool complete = false;
    bool polled = false;
    int64_t firstPoll = 0;

    void clearLine() {
        count = 0;
        complete = false;
        polled = false;
        buffer[0] = 0;
    }
};

Slot slots[kChannels];

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Stores text as if it had been received, as a complete line.
void completeWith(Slot& slot, const std::string& text) {
    const std::size_t room = kMaxCount - slot.count;
    const std::size_t n = std::min(room, text.size());
    std::memcpy(slot.buffer + slot.count, text.data(), n);
    slot.count = static_cast<uint16_t>(slot.count + n);
    slot.buffer[slot.count] = 0;
    ++slot.count;
    slot.complete = true;
}

}  // namespace

void VEXComm_open(unsigned channel, uint32_t baud) {
    if (channel >= kChannels) return;
    SerialPortOptions options;
    options.singleWrite = true;
    options.quiet = true;
    slots[channel].port.reset(OpenSerialPort(static_cast<int>(channel), baud, 1, 'N', options));
    slots[channel].clearLine();
}

void VEXComm_close(unsigned channel) {
    if (channel >= kChannels) return;
    CloseSerialPort(slots[channel].port.release());
}

bool VEXComm_send(unsigned channel, const std::string& text) {
    if (channel >= kChannels) return false;
    Slot& slot = slots[channel];
    if (!slot.port) {
        slot.clearLine();
        completeWith(slot, "InvalidComPort\r\n");
        return true;
    }
    PurgeSerial(slot.port.get());
    return WriteSerial(slot.port.get(), reinterpret_cast<const unsigned char*>(text.data()),
                       static_cast<uint32_t>(text.size())) == text.size();
}

std::size_t VEXComm_poll(unsigned channel) {
    if (channel >= kChannels) return 0;
    Slot& slot = slots[channel];
    if (slot.complete) return slot.count;
    if (!slot.polled) {
        slot.polled = true;
        slot.firstPoll = nowMs();
    }
    if (slot.count == kMaxCount) {
        slot.complete = true;
        return kMaxCount;
    }
    const std::size_t n = ReadSerialTimeout(slot.port.get(), reinterpret_cast<unsigned char*>(slot.buffer + slot.count),
                                            static_cast<uint32_t>(kMaxCount - slot.count), kReadTimeoutMs);
    slot.count = static_cast<uint16_t>(slot.count + n);
    slot.buffer[slot.count] = 0;
    if (slot.count >= 2 && slot.buffer[slot.count - 2] == '\r' && slot.buffer[slot.count - 1] == '\n') {
        ++slot.count;
        slot.complete = true;
        return slot.count;
    }
    if (nowMs() - slot.firstPoll > kLineTimeoutMs) {
        completeWith(slot, " TimeOut " + std::to_string(slot.count) + "\r\n");
        return slot.count;
    }
    return 0;
}

std::size_t VEXComm_readLine(unsigned channel, char* buffer, std::size_t capacity) {
    if (channel >= kChannels) return 0;
    Slot& slot = slots[channel];
    if (!slot.complete) VEXComm_poll(channel);
    if (!slot.complete) return 0;
    const std::size_t n = std::min<std::size_t>(capacity, slot.count);
    std::memcpy(buffer, slot.buffer, n);
    slot.clearLine();
    return n;
}

std::string VEXComm_getResponse(unsigned channel, int timeoutMs) {
    char buffer[kResponseBuffer] = {};
    std::size_t n = 0;
    waitUntil([&] { return (n = VEXComm_readLine(channel, buffer, sizeof buffer)) > 0; }, timeoutMs);
    if (n == 0) return {};
    // Drop the terminating zero; a line cut at the buffer's size keeps 59 characters.
    return std::string(buffer, std::min(n - 1, sizeof buffer - 1));
}
