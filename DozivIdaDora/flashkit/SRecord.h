#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One Motorola S-record line.
struct SRecord {
    char type = 0;  // '0' to '9'
    uint32_t address = 0;
    std::vector<uint8_t> data;

    bool isData() const { return type == '1' || type == '2' || type == '3'; }
    bool isTermination() const { return type == '7' || type == '8' || type == '9'; }
};

// Decodes a whole record: 'S', a type of 0-3 or 5-9, hexadecimal digits only, exactly as many
// bytes as its count says and a checksum that makes the sum 0xFF. One final carriage return is
// allowed. False for anything else.
bool decodeSRecord(std::string line, SRecord& record);
// An empty line, or one holding only a carriage return.
bool isBlankSRecordLine(const std::string& line);
