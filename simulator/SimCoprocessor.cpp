/*
 * Simulates a board whose line belongs either to its application or to its bootloader, on a
 * pseudo-terminal of its own or on an adapter's descriptor. The worker thread reads bytes into a
 * paced queue, feeds those due to the parser of the current mode, and queues the answers until
 * they are due and the line is free. Faults are applied on the way, each use lowering a positive
 * count. One mutex guards this state against control and adapterLine, and is released during poll.
 */
#include "SimCoprocessor.h"
#include "SimSettings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace korvane::sim {

namespace {

constexpr int kIdlePollMs = 100;
constexpr auto kStall = std::chrono::milliseconds(50);
constexpr auto kResetSilence = std::chrono::seconds(7);
constexpr int kLostByteIndex = 4;
constexpr int kBitsPerByte = 10;  // start, 8 data, stop

const char* const kFaults[] = {"none", "silence", "crc", "busy", "nak", "lost", "badsum", "flash", "reset"};

}  // namespace

SimCoprocessor::SimCoprocessor() : pty(std::make_unique<PtyEndpoint>()) {}

// Leaves pty empty, which marks the line as an adapter's: setMode and run decide by it who may
// read.
SimCoprocessor::SimCoprocessor(int fd) : adapterFd(fd) {}

SimCoprocessor::~SimCoprocessor() {
    stopping = true;
    if (worker.joinable()) worker.join();
}

bool SimCoprocessor::configure(const std::string& settings, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex);
    Fault next;
    next.remaining = 1;
    bool faultGiven = false;
    const bool applied = forEachSetting(settings, error, [&](const std::string& key, const std::string& value) {
        if (key == "fault") {
            if (std::find(std::begin(kFaults), std::end(kFaults), value) == std::end(kFaults)) {
                error = "unknown fault " + value;
                return false;
            }
            next.type = value;
            faultGiven = true;
        } else if (key == "count" || key == "pace") {
            try {
                (key == "count" ? next.remaining : pace) = std::stoi(value);
            } catch (const std::exception&) {
                error = "bad value of " + key + ": " + value;
                return false;
            }
        } else if (auto handled = board.setValue(key, value, error)) {
            if (!*handled) return false;
        } else if (auto handledByLoader = loader.setValue(key, value, error)) {
            if (!*handledByLoader) return false;
        } else {
            error = "unknown setting " + key;
            return false;
        }
        return true;
    });
    if (!applied) return false;
    // A fault replaces the running one only after the whole settings line was accepted. A count
    // without a fault has no effect on the running one.
    if (faultGiven) fault = next;
    return true;
}

bool SimCoprocessor::start(std::string& error) {
    if (pty && !pty->ok()) {
        error = std::string("cannot open a pseudo-terminal for the power board: ") + std::strerror(errno);
        return false;
    }
    worker = std::thread([this] { run(); });
    return true;
}

void SimCoprocessor::setMode(Mode next) {
    mode = next;
    // With a pseudo-terminal the worker reads in each mode, so the flag matters only on an
    // adapter's line.
    bootloaderOwnsLine = !pty && mode != Mode::Application;
}

void SimCoprocessor::writeLine(const std::vector<uint8_t>& bytes) {
    std::size_t written = 0;
    // write may take only part of the bytes, so the loop sends the rest; on an error the remainder
    // is dropped.
    while (written < bytes.size()) {
        const ssize_t n = ::write(lineFd(), bytes.data() + written, bytes.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

// The sensor adapter's co-processor requests: the bootloader entry pair and the stored text.
std::optional<std::string> SimCoprocessor::adapterLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    // Bytes of a bootloader frame sent while the application ran may still lead the line.
    std::string request = line.substr(0, line.find("\r\n"));
    // base() points just behind the last control character, so the erase keeps only the text after
    // it; with none found it equals begin() and nothing goes. The line end has to be cut off
    // first, or it would count as that last character.
    const auto lastControl = std::find_if(request.rbegin(), request.rend(),
                                          [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    request.erase(request.begin(), lastControl.base());
    if (request == "A.1000" || request == "A.1250") {
        received.push_back(request);
        if (request == "A.1250") setMode(Mode::Bootloader);
        return "!\r\n";
    }
    // Once an image with a version text runs, the adapter reports that version.
    const std::string flashed = loader.applicationVersion();
    // Drops the leading v: "v1.12.3" in the flash becomes "I.21#1.12.3".
    if (request == "A.2001" && !flashed.empty()) return "I.21#" + flashed.substr(1) + "\r\n";
    if (request == "A.2006") {
        received.push_back(request);
        return "I.26#," + storedText + "\r\n";
    }
    if (request.rfind("A.2007#", 0) == 0) {
        received.push_back("A.2007");
        storedText = request.substr(7);
        return "!\r\n";
    }
    return std::nullopt;
}

std::string SimCoprocessor::control(const std::string& arguments) {
    if (arguments.rfind("dump ", 0) == 0) {
        std::lock_guard<std::mutex> lock(mutex);
        std::ofstream out(arguments.substr(5), std::ios::binary | std::ios::trunc);
        const auto& flash = loader.flash();
        out.write(reinterpret_cast<const char*>(flash.data()), static_cast<std::streamsize>(flash.size()));
        return out ? "ok\n" : "error: cannot write " + arguments.substr(5) + "\n";
    }
    if (arguments == "history") {
        std::lock_guard<std::mutex> lock(mutex);
        std::string text;
        for (std::size_t i = 0; i < received.size(); ++i) text += (i ? "," : "") + received[i];
        return text + "\n";
    }
    if (arguments == "bytes") {
        std::lock_guard<std::mutex> lock(mutex);
        return "in=" + std::to_string(bytesIn) + " out=" + std::to_string(bytesOut) + "\n";
    }
    std::string error;
    // configure locks the mutex itself, so the branches above hold their locks only in their own
    // blocks.
    return configure(arguments, error) ? "ok\n" : "error: " + error + "\n";
}

SimCoprocessor::Clock::duration SimCoprocessor::byteTime() const {
    if (pace <= 0) return Clock::duration::zero();
    // At a pace of 9600 one byte takes 10 / 9600 s, about 1.04 ms.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(kBitsPerByte) / pace));
}

bool SimCoprocessor::faultActive(const char* type) const { return fault.type == type && fault.remaining != 0; }

// Uses up one occurrence of the fault when it is active.
bool SimCoprocessor::takeFault(const char* type) {
    if (!faultActive(type)) return false;
    // A negative count is never lowered, so such a fault stays active until another one is set.
    if (fault.remaining > 0) --fault.remaining;
    return true;
}

void SimCoprocessor::queueOutput(std::vector<uint8_t> bytes, int delayMs) {
    outgoing.push_back({Clock::now() + std::chrono::milliseconds(delayMs), std::move(bytes)});
}

// True while the current parser holds no bytes. It has to be asked before the byte is fed, as
// feeding changes the answer.
bool SimCoprocessor::requestStarting() const {
    return mode == Mode::Application ? frameInput.empty() : !loader.receiving();
}

void SimCoprocessor::receiveByte(uint8_t byte) {
    const auto now = Clock::now();
    if (mode == Mode::Resetting) return;
    // The fault is used up once per request, at its first byte, and not again for the bytes that
    // follow.
    if (requestStarting() && takeFault("lost")) {
        dropAt = kLostByteIndex;
        position = 0;
    }
    lastByte = now;
    // position counts from 0 at the first byte, so the fifth byte of the request is the one
    // swallowed.
    if (dropAt >= 0 && position++ == dropAt) {
        dropAt = -1;
        return;
    }
    if (mode == Mode::Application) serveApplication(byte);
    else serveBootloader(byte);
}

void SimCoprocessor::serveApplication(uint8_t byte) {
    frameInput.push_back(byte);
    intermodule::Frame frame;
    std::size_t consumed = 0;
    const auto result = intermodule::ParseFrame(frameInput.data(), frameInput.size(), frame, consumed);
    if (result == intermodule::ParseResult::Incomplete) return;
    // Parsing after each single byte means a finished frame ends with the newest one, so nothing
    // of a next frame is lost here.
    frameInput.clear();
    if (result == intermodule::ParseResult::Invalid || !frame.crcValid) return;
    received.push_back(std::to_string(frame.command));
    // Tested before the board sees the frame: a silenced request appears in the history but
    // changes nothing on the board.
    if (takeFault("silence")) return;
    const auto answer = board.handle(frame);
    const auto payload = takeFault("busy") ? SimPowerBoard::busy(frame.command) : answer.payload;
    auto bytes = intermodule::BuildFrame(frame.command, payload);
    if (takeFault("crc")) bytes.back() ^= 0xFF;
    queueOutput(std::move(bytes));
    // Switching after queueing is fine for the reply, since writeDue holds back output only while
    // resetting; the next byte goes to the bootloader.
    if (answer.enterBootloader) setMode(Mode::Bootloader);
}

void SimCoprocessor::serveBootloader(uint8_t byte) {
    const auto request = loader.feed(byte);
    if (!request) return;
    received.push_back("btl" + std::to_string(request->code));
    if (takeFault("silence")) return;
    // The code is compared first so that other requests do not use up the fault. A refused block
    // never reaches the loader, and the flash stays unchanged.
    if (request->code == bootloader::kProgramBlock && takeFault("nak")) {
        queueOutput(SimBootloader::refusal(request->code));
        return;
    }
    const bool flip = request->code == bootloader::kProgramBlock && takeFault("flash");
    auto answer = loader.handle(*request, flip);
    bool damaged = false;
    for (auto& reply : answer.replies) {
        // Skips the one-byte acknowledge, which has no sum, and damages at most one frame per
        // answer. The sum is the byte before the end byte.
        if (!damaged && reply.bytes.size() > 1 && takeFault("badsum")) {
            reply.bytes[reply.bytes.size() - 2] ^= 0xFF;
            damaged = true;
        }
        queueOutput(std::move(reply.bytes), reply.delayMs);
    }
    if (answer.startApplication) {
        setMode(Mode::Application);
        const auto version = loader.applicationVersion();
        // Without a version text in the flash the board keeps the version it had.
        if (!version.empty()) board.setVersion(version);
    }
    // With count=3 the third programmed block triggers the reset. That block is in the flash, but
    // its acknowledge, queued above, is discarded by writeDue.
    if (answer.programmedBlock && faultActive("reset") && --fault.remaining == 0) {
        setMode(Mode::Resetting);
        resetUntil = Clock::now() + kResetSilence;
    }
}

void SimCoprocessor::readInput() {
    uint8_t buffer[512];
    const ssize_t n = ::read(lineFd(), buffer, sizeof buffer);
    if (n <= 0) return;
    const auto now = Clock::now();
    for (ssize_t i = 0; i < n; ++i) {
        // Each byte is due one byte time after the one before; after a pause the count starts from
        // now. At 9600 three bytes read together are due after about 1.04, 2.08 and 3.13 ms.
        inputFree = std::max(inputFree, now) + byteTime();
        incoming.push_back({inputFree, {buffer[i]}});
    }
    bytesIn += static_cast<unsigned long long>(n);
}

void SimCoprocessor::processDue() {
    const auto now = Clock::now();
    if (mode == Mode::Resetting && now >= resetUntil) {
        setMode(Mode::Bootloader);
        loader.resetParser();
    }
    // Drops a request that stopped halfway, or its bytes would spoil the next one. Bytes still
    // queued by the pacing do not count as a stall.
    if (incoming.empty() && (!frameInput.empty() || loader.receiving()) && now - lastByte > kStall) {
        frameInput.clear();
        loader.resetParser();
        dropAt = -1;
    }
    while (!incoming.empty() && incoming.front().due <= now) {
        // Copied before pop_front, which destroys the entry. receiveByte may change the mode, and
        // the next byte then follows the new one.
        const uint8_t byte = incoming.front().bytes.front();
        incoming.pop_front();
        receiveByte(byte);
    }
}

void SimCoprocessor::writeDue() {
    std::stable_sort(outgoing.begin(), outgoing.end(), [](const Timed& a, const Timed& b) { return a.due < b.due; });
    const auto now = Clock::now();
    // now is fixed for the pass, so with pacing one reply is written at a time: after 10 bytes at
    // 9600 the next waits about 10.4 ms.
    while (!outgoing.empty() && outgoing.front().due <= now && outputFree <= now) {
        const auto& bytes = outgoing.front().bytes;
        // While resetting, due output is removed without being written, so it does not come out
        // late afterwards.
        if (mode != Mode::Resetting) {
            writeLine(bytes);
            bytesOut += bytes.size();
            outputFree = now + byteTime() * static_cast<int>(bytes.size());
        }
        outgoing.erase(outgoing.begin());
    }
}

int SimCoprocessor::pollTimeoutMs() const {
    auto next = Clock::now() + std::chrono::milliseconds(kIdlePollMs);
    if (!incoming.empty()) next = std::min(next, incoming.front().due);
    for (const auto& timed : outgoing) next = std::min(next, std::max(timed.due, outputFree));
    // The stall test asks for more than 50 ms, so the wake-up is set 1 ms past that limit.
    if (!frameInput.empty() || loader.receiving()) next = std::min(next, lastByte + kStall + std::chrono::milliseconds(1));
    if (mode == Mode::Resetting) next = std::min(next, resetUntil);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, kIdlePollMs));
}

void SimCoprocessor::run() {
    while (!stopping) {
        int timeout;
        {
            std::lock_guard<std::mutex> lock(mutex);
            timeout = pollTimeoutMs();
        }
        // An adapter's line is the main loop's while the application runs.
        const bool reading = pty || ownsLine();
        // poll ignores a negative descriptor and just waits for the timeout, so queued output and
        // the end of a stall or reset are still handled.
        pollfd fd{reading ? lineFd() : -1, POLLIN, 0};
        const int ready = ::poll(&fd, 1, timeout);
        std::lock_guard<std::mutex> lock(mutex);
        if (ready > 0 && (fd.revents & POLLIN)) readInput();
        processDue();
        writeDue();
    }
}

}  // namespace korvane::sim
