// Settings blocks and calibration records as a sensor hands them out, byte for byte.
#include "FuzzInput.h"

#include "VEX_Comm/SettingsBlocks.h"
#include "store/CalibrationRecords.h"

#include <Poco/Exception.h>

#include <algorithm>

using namespace sensorstore;

namespace {

// Gives a block of exactly the asked size, whatever the input's length: longer input is cut,
// shorter input leaves 0xFF behind it. Five bytes for a block of 12 leave seven bytes of 0xFF.
SettingsBlock blockOf(const std::string& bytes, std::size_t size) {
    SettingsBlock block(size, 0xFF);
    std::copy_n(bytes.begin(), std::min(size, bytes.size()), block.begin());
    return block;
}

// Copies at most Record::kSize bytes; with shorter input the rest of the record stays as its
// default construction left it.
template <typename Record>
Record recordOf(const std::string& bytes) {
    Record record;
    std::copy_n(bytes.begin(), std::min(Record::kSize, bytes.size()), record.bytes.begin());
    return record;
}

// A record's document, and the document read back as a record, as the store does.
template <typename Record, typename Writer, typename Reader>
void throughJson(const Record& record, Writer writer, Reader reader) {
    // The writer runs outside the try, so an exception from it ends the run, while a Poco
    // exception from the reader counts as a refusal. The lookup below relies on the writer having
    // made a "payload" member.
    JsonDocument document = writer(record);
    toPrettyJson(document);
    try {
        Record back;
        reader(document["payload"], back);
    } catch (const Poco::Exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    const std::string& bytes = input.rest;
    // One selector gives both choices: bit 7 is the flag, the remainder by ten the case. 0x85 is
    // 133, so the flag is set and case 3 runs.
    const bool flag = (input.selector & 0x80) != 0;
    // High byte first: 0x12 0x34 gives 0x1234, and fewer than two bytes give 0. The casts keep a
    // char above 0x7F from being sign-extended into the result. The same two bytes also begin the
    // block in case 3.
    const uint16_t deviceCode = static_cast<uint16_t>(bytes.size() >= 2 ? (uint8_t(bytes[0]) << 8) | uint8_t(bytes[1]) : 0);
    CondSettings cond;
    switch (input.selector % 10) {
        case 0: {
            const SettingsBlock block = blockOf(bytes, 32);
            // The block is decoded and its settings are written over that same block, so fuzzed
            // bytes serve as both the old content and the source of the new. Exactly one of the
            // two history facts is set.
            PhSettingsToBlock(block, PhSettingsFromBlock(block), HistoryFacts{flag, !flag});
            PhSettingsForCalibration(block, flag);
            break;
        }
        case 1: {
            const SettingsBlock block = blockOf(bytes, 32);
            OrpSettingsToBlock(block, OrpSettingsFromBlock(block));
            break;
        }
        case 2: {
            const SettingsBlock block = blockOf(bytes, 12);
            LyrSettingsToBlock(block, LyrSettingsFromBlock(block, flag, 30.0f), flag);
            break;
        }
        case 3: {
            const SettingsBlock block = blockOf(bytes, 20);
            CondSettingsToBlock(block, CondSettingsFromBlock(block, deviceCode), deviceCode, flag);
            break;
        }
        case 4: {
            const SettingsBlock block = blockOf(bytes, 8);
            turbiditySettingsToBlock(block, flag, turbiditySettingsFromBlock(block, flag));
            turbidityCalibratedInMenuBlock(block, flag, !flag);
            break;
        }
        case 5: throughJson(recordOf<tagPhCal>(bytes), phCalibrationToJson, phCalibrationFromJson); break;
        case 6:
            // The conductivity functions take settings as a further argument; the lambdas bind the
            // same default ones for writing and reading, which fits them to throughJson.
            throughJson(recordOf<tagCondCal>(bytes), [&](const tagCondCal& r) { return condCalibrationToJson(r, cond); },
                        [&](const JsonValue& p, tagCondCal& r) { condCalibrationFromJson(p, r, cond); });
            break;
        case 7: throughJson(recordOf<tagLyrCal>(bytes), lyrCalibrationToJson, lyrCalibrationFromJson); break;
        case 8: throughJson(recordOf<tagTrbCal>(bytes), turbidityCalibrationToJson, turbidityCalibrationFromJson); break;
        default: throughJson(recordOf<tagRalvikCal>(bytes), ralvikCalibrationToJson, ralvikCalibrationFromJson); break;
    }
    return 0;
}
