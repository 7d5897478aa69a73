#include "BootloaderReplyParser.h"

using namespace korvane::bootloader;

bool BootloaderReplyParser::fail() {
    state = State::Idle;
    holdOff = kHoldOffTicks;
    return false;
}

bool BootloaderReplyParser::feed(uint8_t byte, BtlReply& reply) {
    if (holdOff != 0) {
        holdOff = kHoldOffTicks;
        return false;
    }
    switch (state) {
    case State::Idle:
        if (byte == kStart) state = State::Length;
        else if (byte == kAcknowledge) {
            reply = BtlReply{-1, 0, {}, true};
            return true;
        }
        return false;
    case State::Length:
        if (byte > kMaxData) return fail();
        frame.length = byte;
        index = 0;
        state = State::LengthRepeat;
        return false;
    case State::LengthRepeat:
        if (byte != frame.length) return fail();
        state = State::SecondStart;
        return false;
    case State::SecondStart:
        if (byte != kStart) return fail();
        sum = 0;
        state = State::Control;
        return false;
    case State::Control:
        if (byte != kReplyControl) return fail();
        sum = static_cast<uint8_t>(sum + byte);
        state = State::Address;
        return false;
    case State::Address:
        if (byte != 0x00) return fail();
        state = State::Code;
        return false;
    case State::Code:
        frame.code = byte;
        sum = static_cast<uint8_t>(sum + byte);
        state = frame.length == 0 ? State::Checksum : State::Data;
        return false;
    case State::Data:
        frame.data[index++] = byte;
        sum = static_cast<uint8_t>(sum + byte);
        if (index == frame.length) state = State::Checksum;
        return false;
    case State::Checksum:
        if (byte != sum) return fail();
        state = State::End;
        return false;
    case State::End:
        if (byte != kEnd) return fail();
        frame.acknowledged = false;
        reply = frame;
        state = State::Idle;
        return true;
    }
    return false;
}
