#include "UpdateFile.h"

#include "SRecord.h"

#include <sstream>
#include <vector>

namespace {

constexpr std::size_t kBlockSize = 240;
constexpr uint32_t kChecksumPage = 4096;

// Sends a block, trying once more when it fails.
bool sendBlock(uint32_t start, const std::vector<uint8_t>& block) {
    return BTL_programBlock(start, block.data(), block.size()) || BTL_programBlock(start, block.data(), block.size());
}

}  // namespace

bool UpdateFile::open(const std::string& path) {
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file) return false;
    uint32_t low = UINT32_MAX, high = 0;
    bool terminated = false;
    std::string line;
    while (std::getline(*file, line)) {
        if (isBlankSRecordLine(line)) continue;
        SRecord record;
        if (!decodeSRecord(line, record)) return false;
        if (record.isTermination()) terminated = true;
        if (!record.isData()) continue;
        if (terminated) return false;
        if (record.data.empty()) continue;  // no byte to write: it neither starts nor ends the image
        // The end is exclusive and kept in 32 bits: data reaching past the address space is no image.
        const uint64_t recordEnd = uint64_t{record.address} + record.data.size();
        if (recordEnd > UINT32_MAX) return false;
        low = std::min(low, record.address);
        high = std::max(high, static_cast<uint32_t>(recordEnd));
    }
    if (high == 0) return false;
    file->clear();
    file->seekg(0, std::ios::end);
    size = file->tellg();
    stream = std::move(file);
    lowest = low;
    end = high;
    return true;
}

std::string UpdateFile::infoText() const {
    std::ostringstream text;
    text << "\tBTL APP : " << info.application << "\n"
         << "\tBTL CPU : " << info.cpu << "\n"
         << std::hex << "\tBTL RANGE START : 0x" << info.rangeStart << "\n"
         << "\tBTL RANGE END   : 0x" << info.rangeEnd << "\n"
         << "\tBTL Version   : 0x" << info.version << "\n";
    return text.str();
}

bool UpdateFile::eachRecord(const Progress& progress, const std::function<bool(const SRecord&)>& onRecord) {
    if (!stream) return false;
    stream->clear();
    stream->seekg(0);
    std::string line;
    while (std::getline(*stream, line)) {
        SRecord record;
        if (!isBlankSRecordLine(line) && decodeSRecord(line, record) && !onRecord(record)) return false;
        const std::streamoff position = stream->eof() ? size : static_cast<std::streamoff>(stream->tellg());
        progress(size > 0 ? static_cast<unsigned>(position * 100 / size) : 0);
    }
    return true;
}

bool UpdateFile::program(const Progress& progress) {
    if (!stream) return false;
    progress(0);
    std::vector<uint8_t> block;
    uint32_t blockStart = 0;
    const auto flush = [&] {
        if (block.empty()) return true;
        const bool sent = sendBlock(blockStart, block);
        blockStart += static_cast<uint32_t>(block.size());
        block.clear();
        return sent;
    };
    const bool passed = eachRecord(progress, [&](const SRecord& record) {
        if (record.isTermination()) return flush();
        if (!record.isData()) return true;
        if (!block.empty() && blockStart + block.size() != record.address && !flush()) return false;
        if (block.empty()) blockStart = record.address;
        for (const uint8_t byte : record.data) {
            block.push_back(byte);
            if (block.size() == kBlockSize && !flush()) return false;
        }
        return true;
    });
    return passed && flush();
}

bool UpdateFile::validate(const Progress& progress) {
    if (!stream) return false;
    progress(0);
    uint32_t reply = 0;
    if (!BTL_checksum(reply, 0, 0)) return false;
    uint16_t crc = korvane::bootloader::kChecksumStart;
    uint32_t start = 0, count = 0;
    bool first = true, pendingSent = false;
    const auto send = [&] {
        pendingSent = true;
        return BTL_checksum(reply, start, count);
    };
    const bool passed = eachRecord(progress, [&](const SRecord& record) {
        if (record.isTermination()) return count == 0 || send();
        if (!record.isData()) return true;
        if (first) {
            start = record.address;
            first = false;
        } else if (start + count != record.address) {
            if (!send()) return false;
            start = record.address;
            count = 0;
        }
        for (const uint8_t byte : record.data) {
            crc = korvane::bootloader::checksumUpdate(crc, byte);
            ++count;
            pendingSent = false;
            if ((start + count) % kChecksumPage == 0) {
                if (!send()) return false;
                start += count;
                count = 0;
            }
        }
        return true;
    });
    if (!passed) return false;
    if (count > 0 && !pendingSent && !send()) return false;
    return (reply & 0xFFFF) == crc;
}
