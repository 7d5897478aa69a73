#pragma once

#include "BootloaderFrame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane::sim {

// The co-processor bootloader from the board side: request frames in, acknowledges and reply
// frames out, over a flash range of its own. Faults are the caller's; it only tells what a
// request asks for.
//
// Settings: btlVersion=<n> cpu=<name> app=<name> range=<start>:<size> (hexadecimal with 0x or
// decimal; default 0x08004000:0x3C000) erase=<ms> (time until the erase reply, default 20).
class SimBootloader {
public:
    using Bytes = bootloader::Bytes;

    struct Request {
        uint8_t code = 0;
        Bytes data;
    };
    // One answer: bytes after delayMs from now.
    struct Reply {
        int delayMs = 0;
        Bytes bytes;
    };
    struct Answer {
        std::vector<Reply> replies;
        bool startApplication = false;
        bool programmedBlock = false;
    };

    SimBootloader();

    // Handles one key=value setting; false with error for a bad value, nullopt when not its key.
    std::optional<bool> setValue(const std::string& key, const std::string& value, std::string& error);

    // Feeds one received byte; a whole, well-formed request frame comes back.
    std::optional<Request> feed(uint8_t byte);
    // Forgets a request that is half received.
    void resetParser() { input.clear(); }
    bool receiving() const { return !input.empty(); }

    // flipFirstByte: the block is written with its first byte flipped.
    Answer handle(const Request& request, bool flipFirstByte);
    // A reply frame of the code, for a block refused.
    static Bytes refusal(uint8_t code);

    const Bytes& flash() const { return memory; }
    uint32_t rangeStart() const { return start; }
    // The "vX.Y.Z" text in the first 256 flash bytes, empty when there is none.
    std::string applicationVersion() const;

private:
    Bytes information() const;
    Answer checksum(const Request& request);

    Bytes input;
    Bytes memory;
    uint32_t start = 0x08004000;
    uint32_t version = 0x0102;
    std::string cpu = "STM32L4";
    std::string app = "KORVANE-BTL";
    int eraseMs = 20;
    uint16_t crc = bootloader::kChecksumStart;
};

}  // namespace korvane::sim
