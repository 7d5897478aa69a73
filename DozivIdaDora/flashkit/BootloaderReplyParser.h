#pragma once

#include "BootloaderFrame.h"

#include <cstdint>

// What one receive produced: an acknowledge (code -1, acknowledged) or a reply frame.
struct BtlReply {
    int32_t code = -1;
    int32_t length = 0;
    uint8_t data[korvane::bootloader::kMaxData] = {};
    bool acknowledged = false;
};

// Reads the bootloader's replies byte by byte: an acknowledge, or a reply frame whose lengths,
// control, address, checksum and end byte all check out. After a byte that breaks a frame the
// parser holds off: bytes are ignored until a few quiet milliseconds (ticks) have passed.
class BootloaderReplyParser {
public:
    static constexpr int kHoldOffTicks = 3;

    // True when the byte completed an acknowledge or a frame, which is then in `reply`.
    bool feed(uint8_t byte, BtlReply& reply);
    // One millisecond has passed.
    void tick() {
        if (holdOff != 0) --holdOff;
    }
    void reset() { *this = BootloaderReplyParser(); }

private:
    enum class State { Idle, Length, LengthRepeat, SecondStart, Control, Address, Code, Data, Checksum, End };

    bool fail();

    State state = State::Idle;
    BtlReply frame;
    uint8_t sum = 0;
    int index = 0;
    int holdOff = 0;
};
