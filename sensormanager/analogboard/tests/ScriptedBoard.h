#pragma once

#include "InterModuleFrame.h"
#include "PtyEndpoint.h"

#include <google/protobuf/message.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace korvane::testing {

// A board stand-in on a real pseudo-terminal: every complete request frame is recorded and
// handed to the script, whose bytes (any bytes, or none) are written back as they are.
//
// Threads: the owned worker thread answers the pseudo-terminal until the destructor stops and
// joins it; the test reads the record. Locks: mutex guards the record.
class ScriptedBoard {
public:
    using Bytes = intermodule::Bytes;
    using Script = std::function<Bytes(const intermodule::Frame& request)>;

    explicit ScriptedBoard(Script script);
    ~ScriptedBoard();

    const std::string& path() const { return pty.slavePath(); }
    std::vector<Bytes> requests();
    std::vector<uint16_t> commands();
    // Writes bytes unasked.
    void send(const Bytes& bytes);

private:
    void run();

    sim::PtyEndpoint pty;
    Script script;
    std::mutex mutex;
    std::vector<Bytes> received;
    std::vector<uint16_t> codes;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

// A reply frame with an explicit header length and an optionally damaged CRC.
intermodule::Bytes RawFrame(uint8_t headerLength, uint16_t command, const intermodule::Bytes& payload,
                            bool damageCrc = false);
intermodule::Bytes Serialise(const google::protobuf::Message& message);

}  // namespace korvane::testing
