/*
 * Files calibrations as numbered JSON files per sensor and finds them again by id. A document to
 * be stored is first normalised: its payload passes through the binary record of its type and
 * back, and a hash of that record becomes the calibration id. The result goes into the history
 * under the next free number, and the oldest file makes room for it. For pH, a separate file holds
 * the initial HMK calibration, which later decides whether HMK counts as active. Lookups work on
 * the file names and open a document once its name has matched.
 */
#include "store/CalibrationHistoryStore.h"

#include "store/CalibrationRecords.h"
#include "store/FileTextCache.h"
#include "store/RuntimeSettings.h"
#include "store/SensorDataDirectory.h"
#include "store/SensorSettingsFiles.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <algorithm>
#include <mutex>
#include <set>

namespace sensorstore {

namespace {

// Payload members that survive from the incoming document for each known type; normalise() adds
// more for some types. Other members have to come from the rebuilt record.
const std::set<std::string>& commonKeptNames() {
    static const std::set<std::string> names{"completedAt", "userName", "device"};
    return names;
}

// Shared by the filings of all sensors: choosing the next number and writing the file must be one
// step, or two threads could pick the same number.
std::mutex& filingMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string historyDirectory(const std::string& sensorId) { return sensorSubDirectory(sensorId, kHistoryDirName); }

// Cuts at the first underscore, so an id may contain underscores itself: "7_a_b.json" gives "a_b".
// A name without one gives an empty id.
std::string fileCalibrationId(const std::string& path) {
    const std::string base = Poco::Path(path).getBaseName();
    const auto underscore = base.find('_');
    return underscore == std::string::npos ? std::string() : base.substr(underscore + 1);
}

// What normalise() hands to storeCalibration. The two pH flags stay false for other types and
// decide there whether the initial HMK file is written.
struct Normalised {
    JsonDocument document;
    std::string calId;
    std::set<std::string> kept = commonKeptNames();
    bool phDefault = false;
    bool phHmk = false;
};

// Sends the payload through the record and back, so the filed values are those the record can
// hold. The id is taken from the record, not from the JSON text, so member order or extra members
// do not change it.
template <typename Record, typename Reader, typename Writer>
void normaliseWith(const JsonValue& payload, Normalised& n, Reader reader, Writer writer) {
    Record record;
    reader(payload, record);
    n.document = writer(record);
    n.calId = calibrationId(record);
}

void normaliseOxygen(const std::string& sensorId, const JsonValue& payload, Normalised& n) {
    JsonDocument runtime;
    runtimeSettingsJson(sensorId, runtime);
    // The calibration must belong to the cap named in the runtime settings. This is checked before
    // anything is stored.
    if (jsonMember(runtime, "capSerial") != jsonMember(payload, "capSerial") ||
        jsonMember(runtime, "capName") != jsonMember(payload, "capName"))
        jsonFail(kWrongCapData);
    normaliseWith<tagLyrCal>(payload, n, lyrCalibrationFromJson, lyrCalibrationToJson);
    // Taken from the rebuilt document, so a default calibration puts 1.0 into the runtime settings
    // whatever slope the payload gave. The settings are stored here, before the history file is
    // written.
    const float slope = static_cast<float>(jsonNumberMember(n.document["payload"], "dSlopeAdjust"));
    jsonSet(runtime, "slopeAdjust", JsonValue(static_cast<double>(slope)), runtime.GetAllocator());
    storeRuntimeSettings(sensorId, runtime);
    n.kept.insert({"capSerial", "capName"});
}

void normalisePh(const std::string& sensorId, const JsonValue& payload, Normalised& n) {
    tagPhCal record;
    n.phDefault = jsonBoolMember(payload, "bDefault");
    uint32_t hmkInactive = 1;
    if (n.phDefault) {
        phCalibrationFromJson(payload, record);
    } else {
        n.phHmk = jsonBoolMember(payload, "bValid") && jsonBoolMember(payload, "bHmkCal");
        phCalibrationFromJson(payload, record);
        // The condition groups as (phHmk or initial present) ? 0 : 1. A valid HMK calibration
        // therefore activates HMK itself, and a later ordinary one keeps it active as long as an
        // initial HMK calibration exists. A default calibration stays at 1, inactive.
        hmkInactive = n.phHmk || hasInitialHmkCalibration(sensorId) ? 0 : 1;
    }
    // Must follow phCalibrationFromJson, which zeroes the record, and precede the JSON and the id,
    // which are derived from the record.
    putU32(record.bytes.data(), kPhHmkInactiveOffset, hmkInactive);
    n.document = phCalibrationToJson(record);
    n.calId = calibrationId(record);
}

// False for an unknown payload type (the payload is filed as it is).
bool normalise(const std::string& sensorId, const std::string& type, const JsonValue& payload, Normalised& n) {
    if (type == kLyrPayloadType) {
        normaliseOxygen(sensorId, payload, n);
    } else if (type == kPhPayloadType) {
        normalisePh(sensorId, payload, n);
    } else if (type == kCondPayloadType) {
        // Both directions need the same settings: they supply the default cell constant and the
        // limits for the quality.
        const CondSettings settings = readCondSettings(sensorId);
        tagCondCal record;
        condCalibrationFromJson(payload, record, settings);
        n.document = condCalibrationToJson(record, settings);
        n.calId = calibrationId(record);
    } else if (type == kTurbidityPayloadType || type == "turbidity/calibration") {
        // Both spellings of the type end here. The document keeps the spelling it came with, since
        // storeCalibration takes just the payload from the rebuilt one.
        normaliseWith<tagTrbCal>(payload, n, turbidityCalibrationFromJson, turbidityCalibrationToJson);
    } else if (type == kRalvikPayloadType) {
        normaliseWith<tagRalvikCal>(payload, n, ralvikCalibrationFromJson, ralvikCalibrationToJson);
        // The record has no fields for these values, so they have to be kept from the incoming
        // payload.
        n.kept.insert({"standardValue", "measuredCurrentInNanoAmpere", "temperatureInCelsius", "airPressureInMilliBar",
                       "slopeInNanoAmperePerMilliBar", "zeroCurrentInNanoAmpere", "relativeSlope"});
    } else {
        return false;
    }
    return true;
}

void fileInHistory(const std::string& sensorId, const JsonDocument& document, const std::string& calId) {
    // The id becomes part of a file name, and for an unknown payload type it comes from the
    // sender.
    if (!isValidSensorId(calId)) throw Poco::Exception("Failed to open file for writing");
    std::lock_guard<std::mutex> lock(filingMutex());
    const std::string directory = historyDirectory(sensorId);
    Poco::File(directory).createDirectories();
    std::vector<std::string> files = listCalibrationFiles(directory);
    // One above the highest number, so numbers grow while the history stays short. With files 3 to
    // 12 present, the new file gets 13 and file 3 is removed, which leaves ten. The list was read
    // before the write and does not contain the new file.
    const int number = files.empty() ? 1 : calibrationFileNumber(files.back()) + 1;
    Poco::Path path(directory);
    path.setFileName(std::to_string(number) + "_" + calId + ".json");
    writeJsonFile(path.toString(), document);
    // The oldest file goes only once the new one is in place.
    if (files.size() >= kHistorySize) {
        Poco::File(files.front()).remove();
        forgetFileText(files.front());
    }
}

}  // namespace

bool isCalibrationId(const std::string& text) {
    return text.size() == 40 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// std::stoi stops at the first non-digit, so "12x_a.json" gives 12. Text without a number and
// numbers too large for int throw, and both end as -1.
int calibrationFileNumber(const std::string& path) {
    const std::string name = Poco::Path(path).getFileName();
    const auto underscore = name.find('_');
    if (underscore == std::string::npos || underscore == 0) return -1;
    try {
        return std::stoi(name.substr(0, underscore));
    } catch (const std::exception&) {
        return -1;
    }
}

std::vector<std::string> listCalibrationFiles(const std::string& directory) {
    std::vector<std::string> files;
    Poco::File dir(directory);
    if (!dir.exists() || !dir.isDirectory()) return files;
    std::vector<std::string> names;
    dir.list(names);
    // Sorting by name first gives files with equal numbers a fixed order, which the stable sort
    // below preserves. The numeric sort is needed because "10_" comes before "2_" as text.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        Poco::Path path(directory);
        path.makeDirectory();
        path.setFileName(name);
        if (calibrationFileNumber(path.toString()) >= 0) files.push_back(path.toString());
    }
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return calibrationFileNumber(a) < calibrationFileNumber(b);
    });
    return files;
}

void storeCalibration(const std::string& sensorId, JsonDocument& document) {
    jsonCheck(document.IsObject(), "IsObject()");
    // The cast is legal because the document itself is not const; jsonMember hands out a const
    // reference.
    JsonValue& payload = const_cast<JsonValue&>(jsonMember(document, "payload"));
    const std::string type = jsonStringMember(document, "payloadType");
    auto& a = document.GetAllocator();
    Normalised n;
    if (normalise(sensorId, type, payload, n)) {
        keepOnlyMembers(payload, n.kept);
        mergeJsonObjects(payload, n.document["payload"], a);
        // Rebuilt so that "calId" comes first; a "calId" already in the payload is skipped so that
        // the name appears once. Names and values are copied because the old payload is replaced
        // afterwards.
        JsonValue ordered(rapidjson::kObjectType);
        jsonAddString(ordered, "calId", n.calId, a);
        for (auto it = payload.MemberBegin(); it != payload.MemberEnd(); ++it) {
            if (it->name == "calId") continue;
            ordered.AddMember(JsonValue(it->name, a), JsonValue(it->value, a), a);
        }
        payload = ordered;
        // A default calibration overwrites the initial HMK file. Its JSON carries no "bHmkCal", so
        // hasInitialHmkCalibration then answers false and the next valid HMK calibration is
        // written as the initial one. Later HMK calibrations leave that file alone.
        if (type == kPhPayloadType && (n.phDefault || (n.phHmk && !hasInitialHmkCalibration(sensorId))))
            writeSensorJsonFile(sensorId, document, kInitialHmkFileName);
    }
    const std::string calId = jsonStringMember(jsonMember(document, "payload"), "calId");
    fileInHistory(sensorId, document, calId);
}

// Appends to the given list without clearing it. An invalid sensor id or a missing directory adds
// nothing and still returns true.
bool listStoredCalibrations(const std::string& sensorId, std::vector<std::string>& ids) {
    if (!isValidSensorId(sensorId)) return true;
    const std::vector<std::string> files = listCalibrationFiles(historyDirectory(sensorId));
    for (auto it = files.rbegin(); it != files.rend(); ++it) ids.push_back(fileCalibrationId(*it));
    return true;
}

// Exceptions from reading or checking end as false, so a damaged file looks like a missing
// calibration to the caller.
bool loadCalibration(const std::string& sensorId, const std::string& name, JsonDocument& document) {
    try {
        if (!isValidSensorId(sensorId)) return false;
        if (name == kCurrentCalibrationName) {
            std::vector<std::string> ids;
            listStoredCalibrations(sensorId, ids);
            // The list is newest first, so the front id is the current calibration; the second
            // call then finds its file.
            return !ids.empty() && loadCalibration(sensorId, ids.front(), document);
        }
        if (name == kInitialHmkCalibrationName) {
            if (!readSensorJsonFile(sensorId, document, kInitialHmkFileName)) return false;
            const JsonValue& payload = jsonMember(document, "payload");
            if (!jsonBoolMember(payload, "bValid")) return false;
            return jsonBoolMember(payload, "bHmkCal");
        }
        // Matched exactly, never as a pattern; any id a file can carry (also of a payload filed as it came).
        if (!isValidSensorId(name)) return false;
        std::vector<std::string> matches;
        for (const std::string& path : listCalibrationFiles(historyDirectory(sensorId)))
            if (fileCalibrationId(path) == name) matches.push_back(path);
        if (matches.empty()) return false;
        // The same id can be filed under several numbers. The smallest path as text is taken, so
        // "10_x.json" wins over "2_x.json".
        return readJsonFile(*std::min_element(matches.begin(), matches.end()), document);
    } catch (const std::exception&) {
        return false;
    }
}

// A missing "bHmkCal" counts as false, which is the case after a default calibration. Unlike
// loadCalibration, this lets exceptions through.
bool hasInitialHmkCalibration(const std::string& sensorId) {
    JsonDocument d;
    if (!readSensorJsonFile(sensorId, d, kInitialHmkFileName)) return false;
    const JsonValue& payload = jsonMember(d, "payload");
    if (!jsonBoolMember(payload, "bValid")) return false;
    const JsonValue* hmk = jsonFind(payload, "bHmkCal");
    return hmk ? jsonBool(*hmk) : false;
}

}  // namespace sensorstore
