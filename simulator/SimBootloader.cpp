/*
 * Plays a bootloader over a flash image held in memory. feed gathers bytes into one request frame
 * and checks it; handle carries the request out and returns the replies with their delays, leaving
 * the sending and the switch to the application to its caller. Flash, start address and running
 * checksum persist between requests, so one checksum can span several of them.
 */
#include "SimBootloader.h"

#include <regex>

namespace korvane::sim {

namespace {

constexpr uint32_t kDefaultSize = 0x3C000;
constexpr std::size_t kVersionArea = 256;
constexpr std::size_t kFrameOverhead = 9;  // 68 L L 68 control address code ... sum 16

bool toUnsigned(const std::string& text, unsigned long long& value) {
    try {
        // Base 0 reads 0x as hexadecimal and a leading 0 as octal. Comparing used with the length
        // turns down trailing text, as in "20ms".
        std::size_t used = 0;
        value = std::stoull(text, &used, 0);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

SimBootloader::SimBootloader() : memory(kDefaultSize, 0xFF) {}

std::optional<bool> SimBootloader::setValue(const std::string& key, const std::string& value, std::string& error) {
    unsigned long long number = 0, size = 0;
    if (key == "cpu") cpu = value;
    else if (key == "app") app = value;
    else if (key == "btlVersion" && toUnsigned(value, number)) version = static_cast<uint32_t>(number);
    else if (key == "erase" && toUnsigned(value, number)) eraseMs = static_cast<int>(number);
    else if (key == "range") {
        const auto colon = value.find(':');
        // A size of 0 or above 16 MiB is refused before start or memory changes, so a bad range
        // keeps the old flash. A good one discards its content.
        if (colon == std::string::npos || !toUnsigned(value.substr(0, colon), number) ||
            !toUnsigned(value.substr(colon + 1), size) || size == 0 || size > (1u << 24)) {
            error = "bad range " + value;
            return false;
        }
        start = static_cast<uint32_t>(number);
        memory.assign(static_cast<std::size_t>(size), 0xFF);
    } else if (key == "btlVersion" || key == "erase") {
        // Reached when toUnsigned failed above. Without this case a bad number would come back as
        // nullopt, which means an unknown key.
        error = "bad value of " + key + ": " + value;
        return false;
    } else {
        return std::nullopt;
    }
    return true;
}

std::optional<SimBootloader::Request> SimBootloader::feed(uint8_t byte) {
    // Skips bytes until a start byte, so a frame begins at index 0 and the fixed indexes below
    // hold.
    if (input.empty() && byte != bootloader::kStart) return std::nullopt;
    input.push_back(byte);
    const std::size_t n = input.size();
    // Each header byte is checked as it arrives, so a wrong length is never waited for.
    const bool broken = (n == 3 && input[2] != input[1]) || (n == 4 && input[3] != bootloader::kStart) ||
                        (n == 5 && input[4] != bootloader::kRequestControl);
    if (broken) {
        input.clear();
        return std::nullopt;
    }
    // The length byte counts the data alone: a request with 4 data bytes is complete at 4 + 9 = 13
    // bytes.
    if (n < 3 || n < input[1] + kFrameOverhead) return std::nullopt;
    Request request;
    request.code = input[6];
    request.data.assign(input.begin() + 7, input.begin() + 7 + input[1]);
    // The sum runs over control, code and data and is compared by its low 8 bits.
    unsigned sum = input[4] + input[6];
    for (const uint8_t b : request.data) sum += b;
    const bool good = static_cast<uint8_t>(sum) == input[n - 2] && input[n - 1] == bootloader::kEnd;
    input.clear();
    if (!good) return std::nullopt;
    return request;
}

bootloader::Bytes SimBootloader::refusal(uint8_t code) {
    return bootloader::buildFrame(bootloader::kReplyControl, code, {});
}

bootloader::Bytes SimBootloader::information() const {
    Bytes data{0x00};
    bootloader::appendU32(data, version);
    data.push_back(static_cast<uint8_t>(cpu.size()));
    data.insert(data.end(), cpu.begin(), cpu.end());
    data.push_back(static_cast<uint8_t>(app.size()));
    data.insert(data.end(), app.begin(), app.end());
    bootloader::appendU32(data, start);
    bootloader::appendU32(data, static_cast<uint32_t>(memory.size()));
    return bootloader::buildFrame(bootloader::kReplyControl, bootloader::kGetInfo, data);
}

SimBootloader::Answer SimBootloader::checksum(const Request& request) {
    Answer answer;
    // A request without data restarts the checksum; one with a range continues from the last
    // value. A refused request leaves it as it was.
    if (request.data.empty()) {
        crc = bootloader::kChecksumStart;
    } else if (request.data.size() >= 8) {
        const uint32_t from = bootloader::readU32(request.data.data());
        const uint32_t length = bootloader::readU32(request.data.data() + 4);
        // Testing from < start first keeps the subtraction from wrapping, and the 64-bit sum
        // cannot overflow. In the default range 4 bytes from 0x0803FFFC give 0x3BFFC + 4 = 0x3C000
        // and pass, while 5 are refused.
        if (from < start || from - start + static_cast<uint64_t>(length) > memory.size())
            return {{{0, refusal(bootloader::kChecksum)}}, false, false};
        crc = bootloader::checksumUpdate(crc, memory.data() + (from - start), length);
    } else {
        return {{{0, refusal(bootloader::kChecksum)}}, false, false};
    }
    Bytes data{0x00};
    bootloader::appendU32(data, crc);
    answer.replies = {{0, {bootloader::kAcknowledge}},
                      {0, bootloader::buildFrame(bootloader::kReplyControl, bootloader::kChecksum, data)}};
    return answer;
}

SimBootloader::Answer SimBootloader::handle(const Request& request, bool flipFirstByte) {
    const Bytes ack{bootloader::kAcknowledge};
    switch (request.code) {
    case bootloader::kGetInfo:
        return {{{0, information()}}, false, false};
    case bootloader::kClearFlash:
        std::fill(memory.begin(), memory.end(), 0xFF);
        // The flash is already erased here; only the second reply waits for eraseMs.
        return {{{0, ack}, {eraseMs, bootloader::buildFrame(bootloader::kReplyControl, bootloader::kFlashCleared, {})}},
                false,
                false};
    case bootloader::kProgramBlock: {
        // Four address bytes and at least one byte to write.
        if (request.data.size() < 5) return {{{0, refusal(request.code)}}, false, false};
        const uint32_t address = bootloader::readU32(request.data.data());
        const std::size_t count = request.data.size() - 4;
        if (address < start || address - start + static_cast<uint64_t>(count) > memory.size())
            return {{{0, refusal(request.code)}}, false, false};
        std::copy(request.data.begin() + 4, request.data.end(), memory.begin() + (address - start));
        // The block is acknowledged all the same, so the damage shows in a later checksum and not
        // in this answer.
        if (flipFirstByte) memory[address - start] ^= 0x01;
        return {{{0, ack}}, false, true};
    }
    case bootloader::kStartApp:
        return {{{0, ack}}, true, false};
    case bootloader::kChecksum:
        return checksum(request);
    default:
        return {{{0, refusal(request.code)}}, false, false};
    }
}

std::string SimBootloader::applicationVersion() const {
    const std::string area(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(std::min(kVersionArea, memory.size())));
    std::smatch match;
    static const std::regex pattern("v\\d+\\.\\d+\\.\\d+");
    return std::regex_search(area, match, pattern) ? match.str() : std::string();
}

}  // namespace korvane::sim
