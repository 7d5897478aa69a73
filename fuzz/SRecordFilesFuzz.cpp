// Firmware files as a technician brings them: every line decoded as an S-record, the whole file
// checked as the flash tool opens it, and the version text read from its first lines.
#include "FuzzInput.h"
#include "PrivateFile.h"

#include "FirmwareVersion.h"
#include "SRecord.h"
#include "UpdateFile.h"

#include <sstream>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        SRecord record;
        if (!decodeSRecord(line, record)) continue;
        if (line.size() < 2 * record.data.size() + 8) __builtin_trap();
    }
    const std::string& path = fuzzing::writePrivateFile("update.srec", text);
    UpdateFile file;
    if (file.open(path) && file.lowestAddress() >= file.endAddress()) __builtin_trap();
    try {
        if (const auto version = versionInSRecordFile(path)) (void)parseVersion(*version);
    } catch (const std::invalid_argument&) {
        // an unreadable first line, as documented
    }
    return 0;
}
