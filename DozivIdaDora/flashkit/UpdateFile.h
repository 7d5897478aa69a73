#pragma once

#include "BootloaderLink.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

struct SRecord;

// The firmware file being written, with the bootloader information of the connected board.
class UpdateFile {
public:
    using Progress = std::function<void(unsigned percent)>;

    // Opens the file and checks every line; false for a file that cannot be read, a line that is
    // not a whole record, data after the termination, or no data byte at all (data records that
    // carry none, too). The image range spans the data bytes only.
    bool open(const std::string& path);
    bool readInfo() { return BTL_getInfo(info); }
    std::string infoText() const;
    bool fitsDevice() const { return lowest >= info.rangeStart && end <= info.rangeEnd; }
    bool program(const Progress& progress);
    bool validate(const Progress& progress);

    uint32_t lowestAddress() const { return lowest; }
    uint32_t endAddress() const { return end; }
    BtlInfo info;

private:
    // Calls onRecord for every record in file order, reporting progress after each line.
    bool eachRecord(const Progress& progress, const std::function<bool(const SRecord&)>& onRecord);

    std::unique_ptr<std::ifstream> stream;
    std::streamoff size = 0;
    uint32_t lowest = 0;
    uint32_t end = 0;
};
