#include "WirelessReplies.h"

#include "AdapterReplies.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <locale>
#include <sstream>

bool ParseScanEntryReply(int slot, int index, const std::string& reply, ScanListEntry& entry, bool& end) {
    // ParseReply leaves the payload untouched when the reply carries none.
    std::string payload(1, '\0');
    if (ParseReply(reply, "I.9013", slot, 0, payload) && payload == std::string(1, '\0')) {
        end = true;
        return true;
    }
    const std::string prefix = "I.9013#";
    if (reply.compare(0, prefix.size(), prefix) != 0) return false;
    const auto dash = reply.find('-', prefix.size());
    if (dash == std::string::npos) return false;
    if (reply.substr(prefix.size(), dash - prefix.size()) != std::to_string(slot + 1) + ":" + std::to_string(index + 1))
        return false;
    std::istringstream in(reply.substr(dash + 1));
    in.imbue(std::locale::classic());
    ScanListEntry parsed;
    char comma = 0;
    if (!(in >> parsed.virtualIndex) || !in.get(comma) || comma != ',') return false;
    if (!std::getline(in, parsed.model, ',') || !std::getline(in, parsed.serial, ',') || in.eof()) return false;
    std::string rest;
    std::getline(in, rest);
    const char* begin = rest.c_str();
    char* stop = nullptr;
    errno = 0;
    const unsigned long long code = std::strtoull(begin, &stop, 16);
    if (stop == begin || errno != 0 || code > 0xFFFF || !std::isxdigit(static_cast<unsigned char>(*begin))) return false;
    parsed.deviceCode = static_cast<uint16_t>(code);
    entry = parsed;
    end = false;
    return true;
}

bool IsSelectionRejectedReply(int slot, const std::string& reply) {
    return slot >= 0 && reply == "I.9013#" + std::to_string(slot + 1) + ":1\r\n";
}

bool ParseCentralStatusReply(int slot, int subSlot, const std::string& reply, CentralStatus& status) {
    std::string payload;
    if (!ParseReply(reply, "I.212", slot, subSlot, payload)) return false;
    if (payload.compare(0, 3, "15,") != 0) return false;
    std::istringstream in(payload.substr(3));
    in.imbue(std::locale::classic());
    int pairs = 0;
    for (; pairs < 8; ++pairs) {
        int32_t first = 0, second = 0;
        char c1 = 0, c2 = 0;
        if (!(in >> first) || !in.get(c1) || c1 != ',' || !(in >> second) || !in.get(c2) || c2 != ',') break;
        status.pairs.push_back({pairs, first, second});
    }
    if (pairs < 8) return false;
    std::string rest;
    std::getline(in, rest);
    const char* begin = rest.c_str();
    char* stop = nullptr;
    errno = 0;
    const unsigned long long word = std::strtoull(begin, &stop, 16);
    if (stop == begin || errno != 0 || word > 0xFFFF) return false;
    status.statusWord = static_cast<uint16_t>(word);
    return true;
}

CentralStatusMasks CentralStatusBits(int subSlot) {
    if (subSlot < 1 || subSlot > 3) return {};
    const int shift = subSlot - 1;
    return {static_cast<uint16_t>(0x0200 << shift), static_cast<uint16_t>(0x0040 >> (2 * shift)),
            static_cast<uint16_t>(0x0080 >> (2 * shift))};
}

bool IsReadOnlyAbortDue(unsigned count, unsigned seconds) { return count > 1 && seconds > 2; }
