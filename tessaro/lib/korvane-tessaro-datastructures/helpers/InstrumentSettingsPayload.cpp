/*
 * Converts two kinds of instrument settings between protobuf messages and hand-written JSON
 * payloads, and supplies their default records. On the way out, toGenericSetting puts the JSON, a
 * fixed name and the message's header into a generic setting; on the way in, the FromJson
 * functions take payload and header separately and rebuild the message. Writer and reader name the
 * keys independently, so a key renamed on one side is silently treated as absent by the other.
 * Reading is all or nothing: a failure leaves just the header filled.
 */
#include "helpers/InstrumentSettingsPayload.h"

#include "constants/PredefinedRecords.h"
#include "constants/ProductSettingsNames.h"
#include "utils/BoundedJson.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace korvane::tessaro {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Fixed item ids of the two default records; they must differ, since each identifies its own
// record.
const std::string MISC_SETTINGS_ITEM_ID = "cccccccc-0000-1000-c000-000000000000";
const std::string ACTIVE_METHOD_SETTINGS_ITEM_ID = "cccccccc-0000-1000-f000-000000000000";

// The length is passed explicitly, so text containing a zero byte is written whole and escaped
// instead of being cut there.
void writeString(Writer& writer, const char* key, const std::string& value)
{
    writer.Key(key);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

std::string finished(const rapidjson::StringBuffer& buffer)
{
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool parseObject(const std::string& payload, rapidjson::Document& document)
{
    // The object check has to precede the member reads, because RapidJSON's FindMember requires an
    // object. Valid JSON such as [] or 5 is therefore refused here.
    return !utils::parseBoundedJson(payload, document, utils::JsonEncoding::Validated).IsError() && document.IsObject();
}

// A member that is absent leaves its field unset; one of another type fails the whole read.
template <typename Setter>
bool readString(const rapidjson::Value& object, const char* key, Setter set)
{
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        return true;
    }
    if (!member->value.IsString()) {
        return false;
    }
    set(std::string(member->value.GetString(), member->value.GetStringLength()));
    return true;
}

// Any JSON number; null (the writer's form of a non-finite value) leaves the field unset.
template <typename Setter>
bool readNumber(const rapidjson::Value& object, const char* key, Setter set)
{
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || member->value.IsNull()) {
        return true;
    }
    // Integers count as numbers, so 25 and 25.0 both arrive as the double 25.0, while the text
    // "25" fails the read.
    if (!member->value.IsNumber()) {
        return false;
    }
    set(member->value.GetDouble());
    return true;
}

// Header shared by both default records apart from the item id. Creator and editor are the same
// id, and both timestamps are the same constant, so the defaults do not depend on when they are
// built.
VersionHeader predefinedHeader(const std::string& itemId)
{
    using namespace korvane::constants;
    VersionHeader header;
    header.set_itemuuid(itemId);
    header.set_version(PREDEFINED_RECORD_VERSION);
    header.set_createdbyuseruuid(PREDEFINED_RECORD_CREATOR_ID);
    header.set_editedbyuseruuid(PREDEFINED_RECORD_CREATOR_ID);
    header.set_createdatts(PREDEFINED_RECORD_TIMESTAMP);
    header.set_editedatts(PREDEFINED_RECORD_TIMESTAMP);
    return header;
}

} // namespace

std::string miscSettingsToJson(const MiscSettings& settings)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writeString(writer, "measurementUnit", settings.measurement_unit());
    writer.Key("manualTemperature");
    // JSON has no form for a non-finite number; null keeps the payload readable.
    if (std::isfinite(settings.manual_temperature())) {
        // Double writes 25 as 25.0, which keeps the fraction. Given a NaN or infinity it would by
        // default write no value at all, leaving the key dangling.
        writer.Double(settings.manual_temperature());
    } else {
        writer.Null();
    }
    writeString(writer, "externalCalibration", settings.external_calibration());
    writeString(writer, "barometricPressureUnit", settings.barometric_pressure_unit());
    writer.EndObject();
    return finished(buffer);
}

std::string activeMethodSettingsToJson(const ActiveMethodSettings& settings)
{
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writeString(writer, "activeMethod", settings.active_method());
    writeString(writer, "activeMethodUuid", settings.active_method_uuid());
    writer.EndObject();
    return finished(buffer);
}

bool miscSettingsFromJson(const std::string& payload, const VersionHeader& header, MiscSettings& settings)
{
    // Clearing first removes values from an earlier use of the message. The header argument must
    // not be the one inside settings, since it would be wiped before being copied.
    settings.Clear();
    *settings.mutable_header() = header;
    rapidjson::Document document;
    if (!parseObject(payload, document)) {
        return false;
    }
    // Members are read in turn and the chain stops at the first wrong type. For
    // {"measurementUnit":"CELCIUS","manualTemperature":"25"} the unit is already set when the
    // temperature fails, and the last two keys are not looked at.
    const bool read =
        readString(document, "measurementUnit", [&](std::string v) { settings.set_measurement_unit(std::move(v)); }) &&
        readNumber(document, "manualTemperature", [&](double v) { settings.set_manual_temperature(v); }) &&
        readString(document, "externalCalibration",
                   [&](std::string v) { settings.set_external_calibration(std::move(v)); }) &&
        readString(document, "barometricPressureUnit",
                   [&](std::string v) { settings.set_barometric_pressure_unit(std::move(v)); });
    // Drops the fields set before the failure, so the caller sees defaults plus the header and no
    // half-read mix.
    if (!read) {
        settings.Clear();
        *settings.mutable_header() = header;
    }
    return read;
}

bool activeMethodSettingsFromJson(const std::string& payload, const VersionHeader& header,
                                         ActiveMethodSettings& settings)
{
    settings.Clear();
    *settings.mutable_header() = header;
    rapidjson::Document document;
    if (!parseObject(payload, document)) {
        return false;
    }
    // A payload with just one of the two keys still succeeds, so a caller cannot take true to mean
    // that both name and uuid are present.
    const bool read =
        readString(document, "activeMethod", [&](std::string v) { settings.set_active_method(std::move(v)); }) &&
        readString(document, "activeMethodUuid", [&](std::string v) { settings.set_active_method_uuid(std::move(v)); });
    // The name may already have been stored when the uuid turns out to have the wrong type;
    // clearing keeps the pair consistent.
    if (!read) {
        settings.Clear();
        *settings.mutable_header() = header;
    }
    return read;
}

bool isExternalCalibrationAccepted(const MiscSettings& settings)
{
    // Unset or unknown text counts as accepted, so a payload without the key, or one that failed
    // to read, accepts external calibrations.
    return settings.external_calibration() != "NOT_ACCEPTED";
}

bool isTemperatureUnitFahrenheit(const MiscSettings& settings)
{
    // The comparison is case-sensitive and uses the spelling found in stored payloads; changing it
    // here alone would make existing records read as not Fahrenheit.
    return settings.measurement_unit() == "FARANHEIT";
}

MiscSettings defaultMiscSettings()
{
    MiscSettings settings;
    *settings.mutable_header() = predefinedHeader(MISC_SETTINGS_ITEM_ID);
    settings.set_measurement_unit("CELCIUS");
    settings.set_manual_temperature(25.0);
    settings.set_external_calibration("ACCEPTED");
    settings.set_barometric_pressure_unit("MBAR");
    return settings;
}

// Sets no uuid, so the default selects its method by name; the payload still contains the
// activeMethodUuid key with an empty value.
ActiveMethodSettings defaultActiveMethodSettings()
{
    ActiveMethodSettings settings;
    *settings.mutable_header() = predefinedHeader(ACTIVE_METHOD_SETTINGS_ITEM_ID);
    settings.set_active_method("Free_Measurement");
    return settings;
}

// The payload does not contain the header, so reading the record back needs its header handed to
// miscSettingsFromJson along with the payload.
GenericSetting toGenericSetting(const MiscSettings& settings)
{
    GenericSetting record;
    *record.mutable_header() = settings.header();
    record.set_name(korvane::constants::MISC_SETTINGS);
    record.set_json_payload(miscSettingsToJson(settings));
    return record;
}

GenericSetting toGenericSetting(const ActiveMethodSettings& settings)
{
    GenericSetting record;
    *record.mutable_header() = settings.header();
    record.set_name(korvane::constants::ACTIVE_METHOD_SETTINGS);
    record.set_json_payload(activeMethodSettingsToJson(settings));
    return record;
}

GenericSetting defaultMiscSettingsRecord()
{
    return toGenericSetting(defaultMiscSettings());
}

GenericSetting defaultActiveMethodSettingsRecord()
{
    return toGenericSetting(defaultActiveMethodSettings());
}

} // namespace korvane::tessaro
