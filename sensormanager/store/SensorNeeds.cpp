/*
 * Serves the calibrations, measurements, static data and settings of a sensor to callers that know
 * only its unique id. Calibrations take one of two ways: for Ralvik product codes they are kept as
 * stored documents, for the others as binary records in the sensor, with a JSON side file for what
 * the record cannot hold. Writing converts the payload to a record, sends it, then saves the side
 * file under the id computed from the record. Reading finds the record by that id, converts it
 * back and adds the device from the side file. Built documents are shared through a cache with its
 * own lock.
 */
#include "store/SensorNeeds.h"

#include "VEX_HttpServer/TpnLogger.h"
#include "store/CalibrationHistoryStore.h"
#include "store/CalibrationRecords.h"
#include "store/CapCode.h"
#include "store/FileTextCache.h"
#include "store/SensorDataDirectory.h"
#include "store/SensorSettingsDocuments.h"
#include "store/SensorSettingsFiles.h"

#include "VEX_HttpServer/TpnLogger.h"

#include <Poco/File.h>
#include <Poco/JSON/JSONException.h>
#include <Poco/Path.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <set>

using namespace sensorstore;

namespace {

// A size of 0 marks a type without calibration records: walkHistory then visits nothing and
// GetCalibration returns false.
std::size_t recordSizeOfType(int type) {
    switch (type) {
        case kTypePh: return tagPhCal::kSize;
        case kTypeOxygen: return tagLyrCal::kSize;
        case kTypeConductivity: return tagCondCal::kSize;
        case kTypeTurbidity: return tagTrbCal::kSize;
        case kTypeBodProbe: return tagRalvikCal::kSize;
        default: return 0;
    }
}

// Walks the sensor's own history, newest first, until `visit` returns false.
void walkHistory(const std::string& id, int type, const std::function<bool(const std::vector<uint8_t>&)>& visit) {
    const std::size_t size = recordSizeOfType(type);
    if (size == 0) return;
    auto port = sensorPortFacade();
    // Cursor 0 asks for the newest record, and each answer is the cursor for the next call. An
    // answer of 0 ends the walk, and the record of that call is not visited.
    uint16_t cursor = 0;
    for (;;) {
        std::vector<uint8_t> record(size, 0);
        const uint16_t next = port->VEX_GetCalibrationRecord(id, record, cursor);
        if (next == 0) return;
        // Visitors get exactly the record size of the type, filled up with zeros if the port left
        // fewer bytes. toRecord copies that many bytes without a check of its own.
        record.resize(size, 0);
        if (!visit(record)) return;
        cursor = next;
    }
}

template <typename Record>
Record toRecord(const std::vector<uint8_t>& bytes) {
    // The caller must pass at least Record::kSize bytes.
    Record record;
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(Record::kSize), record.bytes.begin());
    return record;
}

template <typename Record>
std::vector<uint8_t> toBytes(const Record& record) {
    return std::vector<uint8_t>(record.bytes.begin(), record.bytes.end());
}

CondSettings sensorCondSettings(const std::string& id, bool& read) {
    // The defaults are set before the port is asked, and `read` tells whether it answered. Writing
    // a calibration stops when it did not, while building a document goes on with the settings
    // returned.
    CondSettings settings = condDefaultsForProductCode(std::nullopt);
    read = sensorPortFacade()->VEX_GetCondSettings(id, settings);
    return settings;
}

JsonDocument documentOf(int type, const std::vector<uint8_t>& bytes, const CondSettings& cond) {
    switch (type) {
        case kTypePh: return phCalibrationToJson(toRecord<tagPhCal>(bytes));
        case kTypeOxygen: return lyrCalibrationToJson(toRecord<tagLyrCal>(bytes));
        case kTypeConductivity: return condCalibrationToJson(toRecord<tagCondCal>(bytes), cond);
        case kTypeTurbidity: return turbidityCalibrationToJson(toRecord<tagTrbCal>(bytes));
        // Every remaining type is converted as a BOD record, so callers must first rule out types
        // whose record size is 0.
        default: return ralvikCalibrationToJson(toRecord<tagRalvikCal>(bytes));
    }
}

void storeFailed(const std::string& id, const std::string& step) {
    TpnLogger::getInstance().error("Calibration of sensor " + id + " not stored: " + step);
}

// Writes the calibration into the sensor; the normalised document and its id come back. A
// failure is logged with the step that failed.
bool writeToSensor(const std::string& id, int type, const JsonValue& payload, JsonDocument& normalised,
                   std::string& calId) {
    auto port = sensorPortFacade();
    if (type == kTypePh) {
        // The marks decide what is written where, so each one that counts must be given.
        const bool isDefault = jsonBoolMember(payload, "bDefault");
        // Only a valid, non-default calibration can count as HMK. For a default one the other two
        // marks are not even looked up.
        const bool hmk = !isDefault && jsonBoolMember(payload, "bValid") && jsonBoolMember(payload, "bHmkCal");
        tagPhCal record;
        phCalibrationFromJson(payload, record);
        bool hasInitial = false;
        if (!isDefault) {
            std::vector<uint8_t> initial(tagPhCal::kSize, 0);
            // The sensor is asked for an initial calibration because both the inactive flag and
            // the need to write one depend on the answer. A default calibration sets both without
            // asking.
            hasInitial = port->VEX_GetInitialHmkCalibration(id, initial);
        }
        // The flag is 1 for a default calibration and 0 when this one is HMK or an initial one
        // exists. A plain calibration on a sensor without an initial one therefore gets 1. It must
        // be set before the writes and the id below, which all use these bytes.
        putU32(record.bytes.data(), kPhHmkInactiveOffset, isDefault ? 1 : (hmk || hasInitial) ? 0 : 1);
        // The initial calibration is written by a default one, which replaces it, or by the first
        // HMK one; later HMK calibrations leave it alone. It goes first, so a refusal here stops
        // before the calibration record is sent.
        if ((isDefault || (hmk && !hasInitial)) && !port->VEX_WriteInitialHmkCalibration(id, toBytes(record))) {
            storeFailed(id, "the sensor did not take the initial calibration");
            return false;
        }
        if (!port->VEX_WritePhCalibration(id, toBytes(record))) {
            storeFailed(id, "the sensor did not take the calibration record");
            return false;
        }
        calId = calibrationId(record);
        // The document is built from the record and not from the request, so it shows the values
        // as the sensor holds them.
        normalised = phCalibrationToJson(record);
        return true;
    }
    if (type == kTypeOxygen) {
        tagLyrCal record;
        lyrCalibrationFromJson(payload, record);
        if (!port->VEX_WriteLyrCalibration(id, toBytes(record))) {
            storeFailed(id, "the sensor did not take the calibration record");
            return false;
        }
        calId = calibrationId(record);
        normalised = lyrCalibrationToJson(record);
        return true;
    }
    if (type == kTypeConductivity) {
        bool read = false;
        // The same settings serve both conversions, into the record and back, so the returned
        // document matches what was written.
        const CondSettings settings = sensorCondSettings(id, read);
        if (!read) {
            storeFailed(id, "the conductivity settings could not be read from the sensor");
            return false;
        }
        tagCondCal record;
        condCalibrationFromJson(payload, record, settings);
        if (!port->VEX_WriteCondCalibration(id, toBytes(record))) {
            storeFailed(id, "the sensor did not take the calibration record");
            return false;
        }
        calId = calibrationId(record);
        normalised = condCalibrationToJson(record, settings);
        return true;
    }
    storeFailed(id, "sensor type " + std::to_string(type) + " keeps no calibration records");
    return false;
}

constexpr const char* kSideFilePrefix = "Cal_";
constexpr const char* kSideFileSuffix = ".json";

// The calibration id is the only link between a record and its side file: id "12ab" gives
// "Cal_12ab.json".
std::string sideFileName(const std::string& calId) { return kSideFilePrefix + calId + kSideFileSuffix; }

bool isSideFileName(const std::string& name) {
    const std::size_t prefix = std::strlen(kSideFilePrefix), suffix = std::strlen(kSideFileSuffix);
    // The length test comes first because the subtraction below would wrap around for a name
    // shorter than the suffix. It also asks for at least one character of id: "Cal_.json" has 9
    // characters, exactly prefix plus suffix, and does not count.
    return name.size() > prefix + suffix && name.compare(0, prefix, kSideFilePrefix) == 0 &&
           name.compare(name.size() - suffix, suffix, kSideFileSuffix) == 0;
}

// Removes the side files of calibrations the sensor no longer holds. A file that cannot be
// removed only stays behind.
void pruneSideFiles(const std::string& id, const std::vector<std::string>& heldIds) {
    std::set<std::string> kept;
    for (const auto& calId : heldIds) kept.insert(sideFileName(calId));
    try {
        const Poco::Path directory(sensorSubDirectory(id, kSettingsDirName));
        std::vector<std::string> names;
        Poco::File(directory).list(names);
        for (const auto& name : names)
            if (isSideFileName(name) && !kept.count(name)) {
                const std::string path = Poco::Path(directory, name).toString();
                Poco::File(path).remove();
                // Without this a later read could still get the text of the removed file from the
                // cache.
                forgetFileText(path);
            }
    } catch (const Poco::Exception& e) {
        // An exception ends the loop, so files after the failing one stay too, until a later
        // calibration prunes again.
        TpnLogger::getInstance().warning("Sensor " + id + " calibration files not pruned: " + e.displayText());
    }
}

// Calibration documents as last built, by sensor and name, with the record they came from.
class BuiltDocuments {
public:
    // A hit needs the same record bytes and the same file generation as when the text was built.
    // The record matters because a name such as the one for the current calibration moves on to
    // another record after each new calibration. Lookups share the lock, so they do not block one
    // another.
    bool find(const std::string& key, const std::vector<uint8_t>& record, unsigned long long generation,
              std::string& text) {
        std::shared_lock<std::shared_mutex> lock(mutex);
        const auto it = entries.find(key);
        if (it == entries.end() || it->second.record != record || it->second.generation != generation) return false;
        text = it->second.text;
        return true;
    }
    void keep(const std::string& key, const std::vector<uint8_t>& record, unsigned long long generation,
              const std::string& text) {
        std::lock_guard<std::shared_mutex> lock(mutex);
        // Each key has one entry, and a newer build replaces the older one.
        entries[key] = {record, generation, text};
    }

private:
    struct Entry {
        std::vector<uint8_t> record;
        unsigned long long generation = 0;
        std::string text;
    };
    std::shared_mutex mutex;
    std::map<std::string, Entry> entries;
};

BuiltDocuments& builtDocuments() {
    // Created on first use and shared by all SensorNeeds objects.
    static BuiltDocuments documents;
    return documents;
}

}  // namespace

std::shared_ptr<ISensorStatic> SensorNeeds::GetStaticInfo(const std::string& uniqueId) {
    int type = 0;
    SensorIdentityRecord identity;
    // A null pointer tells the caller that no sensor answers to this id. Otherwise the object is a
    // snapshot that does not follow later changes.
    if (!GetSensorType(uniqueId, type, identity)) return nullptr;
    return std::make_shared<ISensorStatic_base_impl>(uniqueId, type, identity.model, identity.serialNo,
                                                     identity.swVersion, identity.productCode);
}

int SensorNeeds::GetSlot(const std::string& uniqueId) {
    // Port 1 is slot 5 and ports 2 to 5 are slots 1 to 4, so port 3 gives slot 2. Slot 0 stands
    // for any other port number.
    switch (sensorPortFacade()->VEX_GetSensorPort(uniqueId)) {
        case 1: return 5;
        case 2: return 1;
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        default: return 0;
    }
}

bool SensorNeeds::GetLastMeasurement(const std::string& uniqueId, double& first, double& second,
                                     int64_t& measuredAtMs) {
    std::pair<float, float> values;
    // On failure none of the three outputs is changed.
    if (!GetSensorLastMeasurement(uniqueId, values, &measuredAtMs)) return false;
    first = values.first;
    second = values.second;
    return true;
}

void SensorNeeds::ListCalibrations(const std::string& uniqueId, std::vector<std::string>& ids) {
    if (isRalvikProductCode(GetSensorProductCode(uniqueId))) {
        listStoredCalibrations(uniqueId, ids);
        return;
    }
    int type = 0;
    if (!GetSensorType(uniqueId, type)) return;
    walkHistory(uniqueId, type, [&](const std::vector<uint8_t>& record) {
        // Ids are appended, newest first, and entries already in the vector stay. A sensor that is
        // not connected adds none.
        ids.push_back(calibrationId(record.data(), record.size()));
        return true;
    });
}

bool SensorNeeds::WriteCalibration(const std::string& uniqueId, const std::string& jsonText) {
    if (isRalvikProductCode(GetSensorProductCode(uniqueId))) {
        JsonDocument d;
        if (!parseJson(jsonText, d)) return false;
        storeCalibration(uniqueId, d);
        return true;
    }
    int type = 0;
    if (!GetSensorType(uniqueId, type)) {
        storeFailed(uniqueId, "the sensor is not connected");
        return false;
    }
    JsonDocument request;
    JsonDocument normalised;
    std::string calId;
    JsonValue* payload = nullptr;
    // The tests run left to right, so the payload is looked up only in a parsed object. The
    // pointer leads into `request`, which must outlive it.
    if (!parseJson(jsonText, request) || !request.IsObject() || !(payload = jsonFind(request, "payload"))) {
        storeFailed(uniqueId, "the document is no object with a payload");
        return false;
    }
    try {
        if (!writeToSensor(uniqueId, type, *payload, normalised, calId)) return false;
        static const std::set<std::string> kept{"completedAt", "userName", "device"};
        // Of the client's payload only these three members are kept; the rest comes from the
        // normalised document. A value rounded by the record is thus stored as rounded, not as
        // sent.
        keepOnlyMembers(*payload, kept);
        mergeJsonObjects(*payload, normalised["payload"], request.GetAllocator());
    } catch (const Poco::JSON::JSONException& e) {
        storeFailed(uniqueId, "the payload does not make a record: " + e.displayText());
        return false;
    }
    try {
        // The side file follows the sensor write because its name needs the id of the finished
        // record, and a refused record must leave no file behind.
        writeSensorJsonFile(uniqueId, request, sideFileName(calId).c_str());
    } catch (const Poco::Exception& e) {
        // The sensor holds the record; only the extra members of the side file are lost.
        storeFailed(uniqueId, "the sensor holds the record, its side file failed: " + e.displayText());
        return false;
    }
    // A walk that misses the record just written did not read the sensor's history; nothing is pruned then.
    std::vector<std::string> held;
    ListCalibrations(uniqueId, held);
    if (std::find(held.begin(), held.end(), calId) != held.end()) pruneSideFiles(uniqueId, held);
    return true;
}

bool SensorNeeds::GetCalibration(const std::string& uniqueId, const std::string& name, std::string& out) {
    // These calibrations are passed on as stored, without a record conversion or the document
    // cache.
    if (isRalvikProductCode(GetSensorProductCode(uniqueId))) {
        JsonDocument d;
        if (!loadCalibration(uniqueId, name, d)) return false;
        out = toCompactJson(d);
        return true;
    }
    int type = 0;
    if (!GetSensorType(uniqueId, type) || recordSizeOfType(type) == 0) return false;
    std::vector<uint8_t> found;
    std::string calId;
    // The initial calibration is fetched by a call of its own instead of the history walk. Other
    // types have none, so for them this name is compared with the ids like any other.
    if (type == kTypePh && name == kInitialHmkCalibrationName) {
        std::vector<uint8_t> record(tagPhCal::kSize, 0);
        if (!sensorPortFacade()->VEX_GetInitialHmkCalibration(uniqueId, record)) return false;
        record.resize(tagPhCal::kSize, 0);
        found = record;
        calId = calibrationId(found.data(), found.size());
    } else {
        walkHistory(uniqueId, type, [&](const std::vector<uint8_t>& record) {
            const std::string id = calibrationId(record.data(), record.size());
            // The walk starts with the newest record, so the name of the current calibration
            // accepts the first one visited. Any other name goes on until an id matches.
            if (name != kCurrentCalibrationName && id != name) return true;
            found = record;
            calId = id;
            return false;
        });
        if (found.empty()) return false;
    }
    // The document follows from the record and the side file alone (conductivity: also the
    // sensor's settings, so it is built every time).
    const bool cacheable = type != kTypeConductivity;
    // Taken before the side file is read. If the generation moves on while the document is being
    // built, the text is kept under the old number and the next lookup builds it again.
    const unsigned long long generation = fileTextGeneration();
    if (cacheable && builtDocuments().find(uniqueId + "/" + name, found, generation, out)) return true;
    bool read = false;
    const CondSettings cond = type == kTypeConductivity ? sensorCondSettings(uniqueId, read) : CondSettings{};
    JsonDocument d = documentOf(type, found, cond);
    JsonValue& payload = d["payload"];
    if (!payload.HasMember("device")) {
        // These stand in when the side file is missing or does not name the device.
        std::string deviceType = "Unknown", serial = "Unknown";
        JsonDocument side;
        if (readSensorJsonFile(uniqueId, side, sideFileName(calId).c_str())) {
            try {
                const JsonValue& device = jsonMember(jsonMember(side, "payload"), "device");
                // Both members are read before either is taken over, so a side file with a type
                // but no serial number leaves both at "Unknown" instead of mixing the two.
                const std::string t = jsonStringMember(device, "type");
                const std::string s = jsonStringMember(device, "serial_no");
                deviceType = t;
                serial = s;
            } catch (const Poco::JSON::JSONException&) {
            }
        }
        auto& a = d.GetAllocator();
        // RapidJSON keeps members in the order they are added, so the payload is rebuilt to put
        // calId first and the device last. Names and values are copied with the document's own
        // allocator because they stay in it.
        JsonValue ordered(rapidjson::kObjectType);
        jsonAddString(ordered, "calId", calId, a);
        for (auto it = payload.MemberBegin(); it != payload.MemberEnd(); ++it)
            ordered.AddMember(JsonValue(it->name, a), JsonValue(it->value, a), a);
        JsonValue device(rapidjson::kObjectType);
        jsonAddString(device, "type", deviceType, a);
        jsonAddString(device, "serial_no", serial, a);
        jsonAdd(ordered, "device", std::move(device), a);
        // Assignment moves in RapidJSON, so `ordered` is null afterwards.
        payload = ordered;
    }
    out = toCompactJson(d);
    // Stored with the generation from before the build, not with a fresh one.
    if (cacheable) builtDocuments().keep(uniqueId + "/" + name, found, generation, out);
    return true;
}

bool SensorNeeds::SetSettings(const std::string& uniqueId, const std::string& kind, const std::string& format,
                              const std::string& jsonText) {
    // Kind and format are passed on as given; the result is that of the settings documents.
    return SetSettingsDocument(uniqueId, kind, format, jsonText);
}

bool SensorNeeds::GetSettings(const std::string& uniqueId, const std::string& kind, const std::string& format,
                              std::string& out) {
    return GetSettingsDocument(uniqueId, kind, format, out);
}
