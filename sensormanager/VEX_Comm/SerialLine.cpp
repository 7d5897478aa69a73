#include "VEX_Comm/SerialLine.h"

#include "VEX_Comm/SimpleSerial.h"

#include <cstring>

namespace {

constexpr uint16_t kBufferFill = 2047;

struct SerialPortSlot {
    ISimpleSerial* port = nullptr;
    char rxBuffer[2048] = {};
    int lineComplete = 0;
    uint16_t rxCount = 0;    // bytes of the line; the line length + 1 once complete
    uint16_t pending = 0;    // bytes received behind the completed line, kept for the next one
};

SerialPortSlot slots[2];

SerialPortSlot* slotOf(int port) { return (port == 0 || port == 1) ? &slots[port] : nullptr; }

void clearLine(SerialPortSlot& slot) {
    slot.lineComplete = 0;
    slot.rxCount = 0;
    slot.pending = 0;
}

// Marks the line complete when a CR LF ends a line in the buffer. Bytes behind the first
// CR LF are kept back as the start of the next line.
bool completeLine(SerialPortSlot& slot) {
    for (uint16_t i = 1; i < slot.rxCount; ++i) {
        if (slot.rxBuffer[i - 1] == '\r' && slot.rxBuffer[i] == '\n') {
            const uint16_t lineLength = static_cast<uint16_t>(i + 1);
            slot.pending = static_cast<uint16_t>(slot.rxCount - lineLength);
            // The pending bytes move behind the terminating zero.
            std::memmove(slot.rxBuffer + lineLength + 1, slot.rxBuffer + lineLength, slot.pending);
            slot.rxBuffer[lineLength] = '\0';
            slot.rxCount = static_cast<uint16_t>(lineLength + 1);
            slot.lineComplete = 1;
            return true;
        }
    }
    return false;
}

}  // namespace

bool serialOpen(int port, uint32_t baud) {
    SerialPortSlot* slot = slotOf(port);
    if (!slot) return false;
    slot->port = OpenSerialPort(port, baud, 2, 'N');
    clearLine(*slot);
    return slot->port != nullptr;
}

bool serialClose(int port) {
    SerialPortSlot* slot = slotOf(port);
    if (!slot) return false;
    const bool wasOpen = CloseSerialPort(slot->port) != 0;
    slot->port = nullptr;
    return wasOpen;
}

bool serialWriteLine(int port, const char* bytes, uint16_t length) {
    SerialPortSlot* slot = slotOf(port);
    if (!slot) return false;
    clearLine(*slot);
    if (!slot->port) {
        static const char invalid[] = "InvalidComPort\r\n";
        std::memcpy(slot->rxBuffer, invalid, sizeof invalid);
        slot->lineComplete = 1;
        slot->rxCount = sizeof invalid;
        return true;
    }
    PurgeSerial(slot->port);
    return WriteSerial(slot->port, reinterpret_cast<const unsigned char*>(bytes), length) == length;
}

uint16_t serialPollLine(int port) {
    SerialPortSlot* slot = slotOf(port);
    if (!slot) return 0;
    if (slot->lineComplete) return slot->rxCount;
    if (slot->rxCount >= kBufferFill) {
        slot->lineComplete = 1;
        slot->rxCount = kBufferFill;
        return kBufferFill;
    }
    const std::size_t n = ReadSerialTimeout(slot->port, reinterpret_cast<unsigned char*>(slot->rxBuffer + slot->rxCount),
                                            kBufferFill - slot->rxCount, 100);
    if (n == 0) return 0;
    slot->rxCount = static_cast<uint16_t>(slot->rxCount + n);
    slot->rxBuffer[slot->rxCount] = '\0';
    return completeLine(*slot) ? slot->rxCount : 0;
}

uint16_t serialReadLine(int port, char* destination, uint16_t capacity) {
    SerialPortSlot* slot = slotOf(port);
    if (!slot) return 0;
    if (!slot->lineComplete && serialPollLine(port) == 0) return 0;
    const uint16_t count = slot->rxCount < capacity ? slot->rxCount : capacity;
    std::memcpy(destination, slot->rxBuffer, count);
    // What came behind the line starts the next one.
    const uint16_t pending = slot->pending;
    std::memmove(slot->rxBuffer, slot->rxBuffer + slot->rxCount, pending);
    slot->rxCount = 0;
    slot->lineComplete = 0;
    slot->pending = 0;
    slot->rxCount = pending;
    if (pending) completeLine(*slot);
    return count;
}
