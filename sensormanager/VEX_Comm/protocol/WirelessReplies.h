#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Replies that only a wireless central gives.

struct ScanListEntry {
    int32_t virtualIndex = 0;
    std::string model;
    std::string serial;
    uint16_t deviceCode = 0;
};

struct CentralStatusPair {
    int32_t position = 0;
    int32_t first = 0;
    int32_t second = 0;
};

struct CentralStatus {
    std::vector<CentralStatusPair> pairs;
    uint16_t statusWord = 0;
};

struct CentralStatusMasks {
    uint16_t readOnly = 0;
    uint16_t keyPress = 0;
    uint16_t longKeyPress = 0;
};

bool ParseScanEntryReply(int slot, int index, const std::string& reply, ScanListEntry& entry, bool& end);
bool IsSelectionRejectedReply(int slot, const std::string& reply);
bool ParseCentralStatusReply(int slot, int subSlot, const std::string& reply, CentralStatus& status);
CentralStatusMasks CentralStatusBits(int subSlot);
bool IsReadOnlyAbortDue(unsigned count, unsigned seconds);
