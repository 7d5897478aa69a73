/*
 * Plays the far end of the serial line on a thread of its own. Bytes read from the pseudo-terminal
 * collect in a local buffer, from which each parsed request is cut, recorded, passed to the script
 * and answered with the script's bytes. Two helpers build replies for such scripts, including
 * deliberately broken ones.
 */
#include "ScriptedBoard.h"

#include <google/protobuf/message.h>

#include <poll.h>
#include <unistd.h>

namespace korvane::testing {

ScriptedBoard::ScriptedBoard(Script s) : script(std::move(s)) { worker = std::thread([this] { run(); }); }

ScriptedBoard::~ScriptedBoard() {
    stopping = true;
    worker.join();
}

std::vector<ScriptedBoard::Bytes> ScriptedBoard::requests() {
    std::lock_guard<std::mutex> lock(mutex);
    return received;
}

std::vector<uint16_t> ScriptedBoard::commands() {
    std::lock_guard<std::mutex> lock(mutex);
    return codes;
}

void ScriptedBoard::send(const Bytes& bytes) { pty.writeAll(std::string(bytes.begin(), bytes.end())); }

void ScriptedBoard::run() {
    Bytes input;
    while (!stopping) {
        pollfd fd{pty.masterFd(), POLLIN, 0};
        if (::poll(&fd, 1, 20) <= 0) continue;
        uint8_t buffer[512];
        const ssize_t n = ::read(pty.masterFd(), buffer, sizeof buffer);
        if (n <= 0) continue;
        input.insert(input.end(), buffer, buffer + n);
        // One read may hold several frames or only part of one. An incomplete tail stays in input
        // for the next read, while consumed bytes are dropped even when they were invalid.
        for (;;) {
            intermodule::Frame frame;
            std::size_t consumed = 0;
            const auto result = intermodule::ParseFrame(input.data(), input.size(), frame, consumed);
            if (result == intermodule::ParseResult::Incomplete) break;
            const Bytes raw(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(consumed));
            input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(consumed));
            if (result == intermodule::ParseResult::Invalid) continue;
            {
                // Recorded before the answer goes out, so a test that has its reply also finds the
                // request. The lock ends before the script runs, which may therefore read the
                // record itself.
                std::lock_guard<std::mutex> lock(mutex);
                received.push_back(raw);
                codes.push_back(frame.command);
            }
            send(script(frame));
        }
    }
}

intermodule::Bytes RawFrame(uint8_t headerLength, uint16_t command, const intermodule::Bytes& payload, bool damageCrc) {
    intermodule::Bytes frame{headerLength};
    for (uint8_t i = 0; i < headerLength; ++i) frame.push_back(0);
    // Command 1024 (0x0400) with header length 4 starts 04 00 00 04 00. Shorter headers have no
    // room for the command and leave it out.
    if (headerLength >= 4) {
        frame[3] = static_cast<uint8_t>(command >> 8);
        frame[4] = static_cast<uint8_t>(command & 0xFF);
    }
    frame.push_back(static_cast<uint8_t>(payload.size() >> 8));
    frame.push_back(static_cast<uint8_t>(payload.size() & 0xFF));
    frame.insert(frame.end(), payload.begin(), payload.end());
    uint16_t crc = intermodule::Crc16(frame);
    // Flips the lowest bit of both CRC bytes, so the result always differs from the right one.
    if (damageCrc) crc ^= 0x0101;
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    return frame;
}

intermodule::Bytes Serialise(const google::protobuf::Message& message) {
    intermodule::Bytes bytes(message.ByteSizeLong());
    message.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

}  // namespace korvane::testing
