// JSON as the store reads it from its files and from the calibration and settings requests.
#include "FuzzInput.h"

#include "store/CalibrationRecords.h"
#include "store/JsonSupport.h"
#include "store/SensorSettingsRecords.h"

#include <Poco/Exception.h>

using namespace sensorstore;

namespace {

// A reader that refuses its input raises a Poco exception; anything else is a fault.
template <typename Read>
void tolerant(Read read) {
    try {
        read();
    } catch (const Poco::Exception&) {
    }
}

// Each reader has its own tolerant call and its own fresh record, so a refusal by one neither
// stops the next nor leaves it half-filled data. The settings are also written back as JSON, which
// happens only if their reader did not throw.
void readAsEveryDocument(const JsonValue& value) {
    tolerant([&] { tagPhCal r; phCalibrationFromJson(value, r); });
    tolerant([&] { tagCondCal r; condCalibrationFromJson(value, r, CondSettings{}); });
    tolerant([&] { tagLyrCal r; lyrCalibrationFromJson(value, r); });
    tolerant([&] { tagTrbCal r; turbidityCalibrationFromJson(value, r); });
    tolerant([&] { tagRalvikCal r; ralvikCalibrationFromJson(value, r); });
    tolerant([&] { PhSettings r; phSettingsFromJson(value, r); toPrettyJson(phSettingsToJson(r)); });
    tolerant([&] { OrpSettings r; orpSettingsFromJson(value, r); toPrettyJson(orpSettingsToJson(r)); });
    tolerant([&] { TurbiditySettings r; turbiditySettingsFromJson(value, r); toPrettyJson(turbiditySettingsToJson(r)); });
    tolerant([&] { OxygenSettings r; lyrSettingsFromJson(value, r); toPrettyJson(lyrSettingsToJson(r)); });
    tolerant([&] { OxygenSettings r; ralvikSettingsFromJson(value, r); toPrettyJson(ralvikSettingsToJson(r)); });
    tolerant([&] { CondSettings r; condSettingsFromJson(value, r); toPrettyJson(condSettingsToJson(r)); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    JsonDocument document;
    if (!parseJson(input.rest, document)) return 0;
    toPrettyJson(document);
    readAsEveryDocument(document);
    // The calibration readers are given the "payload" member in the store's documents, so it is
    // tried separately after the whole document. The member is looked up only in an object; an
    // array or a number at the top skips this step.
    if (const JsonValue* payload = document.IsObject() ? jsonFind(document, "payload") : nullptr)
        readAsEveryDocument(*payload);
    // The target is made an object before the merge and lends its own allocator for what the merge
    // adds. The source may be any JSON type here, so a refusal is tolerated.
    tolerant([&] {
        JsonDocument merged;
        merged.SetObject();
        mergeJsonObjects(merged, document, merged.GetAllocator());
        toCompactJson(merged);
    });
    return 0;
}
