#include "datastructures/SettingsRecords.h"

#include "datastructures/ProtoJson.h"
#include "datastructures/VersionHeaders.h"
#include "utils/BoundedJson.h"

#include <Poco/JSON/Object.h>
#include <rapidjson/document.h>

#include <sstream>

namespace korvane::datastructures {

namespace app = proto::korvane::ds::appsettings;
namespace common = proto::korvane::ds::common;

namespace {

const std::string ID_DATE_TIME = "cccccccc-0000-1000-a000-000000000000";
const std::string ID_USER_MANAGEMENT = "cccccccc-0000-1000-b000-000000000000";
const std::string ID_KEYBOARD_LAYOUT = "cccccccc-0000-1000-d000-000000000000";
const std::string ID_NETWORK = "91f19d21-e08d-4f17-a7af-303fa77ff16c";
const std::string ID_AUDIT_TRAIL = "cccccccc-0000-1000-e000-000000000000";
const std::string ID_SYSTEM_EXPORT = "f8c8c8c8-b1a2-4d3e-9a5f-6c7d8e9f0a1b";
const std::string ID_DISPLAY_SCREEN = "cccccccc-0000-1000-cc00-000000000000";
const std::string ID_CSV_EXPORT = "cccccccc-0000-1000-aa00-000000000000";
const std::string ID_LANGUAGE = "cccccccc-0000-1000-bb00-000000000000";
const std::string ID_MISC = "cccccccc-0000-1000-c000-000000000000";
const std::string ID_ACTIVE_METHOD = "cccccccc-0000-1000-f000-000000000000";

const std::string FACTORY_MISC_PAYLOAD =
    R"({"measurementUnit":"CELCIUS","manualTemperature":25.0,"externalCalibration":"ACCEPTED","barometricPressureUnit":"MBAR"})";
const std::string FACTORY_ACTIVE_METHOD_PAYLOAD = R"({"activeMethod":"Free_Measurement","activeMethodUuid":""})";

// Builds a stored object key by key, in the order of the calls.
class ValueWriter {
public:
    ValueWriter() : object(Poco::JSON_PRESERVE_KEY_ORDER) {}
    template <typename T>
    ValueWriter& set(const std::string& key, const T& value) {
        object.set(key, value);
        return *this;
    }
    // A text is written up to its first NUL character.
    ValueWriter& set(const std::string& key, const std::string& value) {
        object.set(key, value.substr(0, value.find('\0')));
        return *this;
    }
    std::string text() const {
        std::ostringstream out;
        object.stringify(out, 0);
        return out.str();
    }

private:
    Poco::JSON::Object object;
};

// Reads a stored object; a text or integer key of the wrong type makes the whole read fail,
// a boolean key is true only for the literal true. The standard grammar, one value and
// nothing after it; of a key stored twice the first counts.
class ValueReader {
public:
    explicit ValueReader(const std::string& text) {
        valid = !utils::parseBoundedJson(text, document).IsError() && document.IsObject();
    }
    bool ok() const { return valid; }

    bool boolean(const char* key) {
        const rapidjson::Value* value = member(key);
        return value && value->IsTrue();
    }
    // The text up to its first NUL character.
    std::string text(const char* key) {
        const rapidjson::Value* value = member(key);
        if (!value) return {};
        if (!value->IsString()) return fail(std::string());
        return std::string(value->GetString());
    }
    int integer(const char* key) {
        const rapidjson::Value* value = member(key);
        if (!value) return 0;
        if (!value->IsInt()) return fail(0);
        return value->GetInt();
    }

private:
    // The first member of the name; null when there is none or it holds null.
    const rapidjson::Value* member(const char* key) const {
        if (!valid) return nullptr;
        const auto found = document.FindMember(key);
        if (found == document.MemberEnd() || found->value.IsNull()) return nullptr;
        return &found->value;
    }
    template <typename T>
    T fail(T value) {
        valid = false;
        return value;
    }

    rapidjson::Document document;
    bool valid = false;
};

// Copies the read values only when the whole text was read.
template <typename Message, typename Fill>
bool readInto(const std::string& value, Message* settings, Fill fill) {
    ValueReader reader(value);
    Message read;
    fill(reader, read);
    if (!reader.ok()) return false;
    if (settings->has_header()) *read.mutable_header() = settings->header();
    *settings = std::move(read);
    return true;
}

}  // namespace

std::string settingsToJson(const app::DateTimeSettings& s) {
    return ValueWriter()
        .set("daylightSavingTime", s.daylightsavingtime())
        .set("ntpEnabled", s.ntpenabled())
        .set("ntpServerAddress", s.ntpserveraddress())
        .set("dateFormat", s.dateformat())
        .set("timeFormat", s.timeformat())
        .set("timeZone", s.timezone())
        .text();
}

bool settingsFromJson(const std::string& value, app::DateTimeSettings* settings) {
    const bool predefined = settings->predefined();
    const bool ok = readInto(value, settings, [](ValueReader& r, app::DateTimeSettings& s) {
        s.set_daylightsavingtime(r.boolean("daylightSavingTime"));
        s.set_ntpenabled(r.boolean("ntpEnabled"));
        s.set_ntpserveraddress(r.text("ntpServerAddress"));
        s.set_dateformat(r.text("dateFormat"));
        s.set_timeformat(r.text("timeFormat"));
        s.set_timezone(r.text("timeZone"));
    });
    settings->set_predefined(predefined);
    return ok;
}

std::string settingsToJson(const app::UserManagementSettings& s) {
    return ValueWriter().set("userManagementEnabled", s.enabled()).text();
}

bool settingsFromJson(const std::string& value, app::UserManagementSettings* settings) {
    return readInto(value, settings, [](ValueReader& r, app::UserManagementSettings& s) {
        s.set_enabled(r.boolean("userManagementEnabled"));
    });
}

std::string settingsToJson(const app::KeyboardLayoutSettings& s) {
    return ValueWriter().set("keyboardLayout", s.keyboard_layout()).text();
}

bool settingsFromJson(const std::string& value, app::KeyboardLayoutSettings* settings) {
    return readInto(value, settings, [](ValueReader& r, app::KeyboardLayoutSettings& s) {
        s.set_keyboard_layout(r.text("keyboardLayout"));
    });
}

std::string settingsToJson(const app::AuditTrailSettings& s) {
    return ValueWriter().set("auditTrailActive", s.audit_trail_activated()).text();
}

bool settingsFromJson(const std::string& value, app::AuditTrailSettings* settings) {
    return readInto(value, settings, [](ValueReader& r, app::AuditTrailSettings& s) {
        s.set_audit_trail_activated(r.boolean("auditTrailActive"));
    });
}

std::string settingsToJson(const app::DataTransferSetting& s) {
    return ValueWriter()
        .set("dataExportType", static_cast<int>(s.datatype()))
        .set("dataLocation", s.export_setting().datalocation())
        .set("scheduleType", static_cast<int>(s.export_setting().datascheduletype()))
        .text();
}

bool settingsFromJson(const std::string& value, app::DataTransferSetting* settings) {
    return readInto(value, settings, [](ValueReader& r, app::DataTransferSetting& s) {
        s.set_datatype(static_cast<common::DataType>(r.integer("dataExportType")));
        s.mutable_export_setting()->set_datalocation(r.text("dataLocation"));
        s.mutable_export_setting()->set_datascheduletype(
            static_cast<common::DataScheduleType>(r.integer("scheduleType")));
    });
}

std::string settingsToJson(const app::DisplaySettings& s) {
    return ValueWriter()
        .set("dimScreenTime", s.dimscreentime())
        .set("turnOffScreenTime", s.turnoffscreentime())
        .text();
}

bool settingsFromJson(const std::string& value, app::DisplaySettings* settings) {
    return readInto(value, settings, [](ValueReader& r, app::DisplaySettings& s) {
        s.set_dimscreentime(r.text("dimScreenTime"));
        s.set_turnoffscreentime(r.text("turnOffScreenTime"));
    });
}

std::string settingsToJson(const common::CSVExportSettings& s) {
    return ValueWriter().set("separator", s.separator()).set("decimalPoint", s.decimalpoint()).text();
}

bool settingsFromJson(const std::string& value, common::CSVExportSettings* settings) {
    return readInto(value, settings, [](ValueReader& r, common::CSVExportSettings& s) {
        s.set_separator(r.text("separator"));
        s.set_decimalpoint(r.text("decimalPoint"));
    });
}

std::string settingsToJson(const app::LanguageSettings& s) {
    return ValueWriter().set("active_language", s.active_language()).text();
}

bool settingsFromJson(const std::string& value, app::LanguageSettings* settings) {
    return readInto(value, settings, [](ValueReader& r, app::LanguageSettings& s) {
        s.set_active_language(r.text("active_language"));
    });
}

std::optional<std::string> settingsToJson(const app::NetworkSettings& settings) {
    app::NetworkSettings stored = settings;
    stored.clear_header();
    return messageToJson(stored, JsonForm::Compact);
}

bool settingsFromJson(const std::string& value, app::NetworkSettings* settings) {
    app::NetworkSettings read;
    if (!jsonToMessage(value, &read)) return false;
    if (settings->has_header()) *read.mutable_header() = settings->header();
    *settings = read;
    return true;
}

app::DateTimeSettings factoryDateTimeSettings() {
    app::DateTimeSettings s;
    *s.mutable_header() = factoryHeader(ID_DATE_TIME, constants::DATE_TIME_SETTINGS);
    s.set_daylightsavingtime(false);
    s.set_ntpenabled(true);
    s.set_ntpserveraddress(FACTORY_NTP_SERVER);
    s.set_dateformat("3");
    s.set_timeformat("24");
    s.set_timezone("Europe/Berlin");
    s.set_predefined(true);
    return s;
}

app::UserManagementSettings factoryUserManagementSettings() {
    app::UserManagementSettings s;
    *s.mutable_header() = factoryHeader(ID_USER_MANAGEMENT, constants::USER_MANAGEMENT_SETTINGS);
    s.set_enabled(false);
    return s;
}

app::KeyboardLayoutSettings factoryKeyboardLayoutSettings() {
    app::KeyboardLayoutSettings s;
    *s.mutable_header() = factoryHeader(ID_KEYBOARD_LAYOUT, constants::KEYBOARD_LAYOUT_SETTINGS);
    s.set_keyboard_layout("en");
    return s;
}

app::NetworkSettings factoryNetworkSettings() {
    app::NetworkSettings s;
    *s.mutable_header() = factoryHeader(ID_NETWORK, constants::NETWORK_SETTINGS);
    s.set_dhcp_status(true);
    return s;
}

app::AuditTrailSettings factoryAuditTrailSettings() {
    app::AuditTrailSettings s;
    *s.mutable_header() = factoryHeader(ID_AUDIT_TRAIL, constants::AUDIT_TRAIL_SETTINGS);
    s.set_audit_trail_activated(false);
    return s;
}

app::DataTransferSetting factoryDataTransferSetting() {
    app::DataTransferSetting s;
    *s.mutable_header() = factoryHeader(ID_SYSTEM_EXPORT, constants::SYSTEM_EXPORT_SETTINGS);
    s.set_datatype(common::kSystem);
    s.mutable_export_setting()->set_datalocation("");
    s.mutable_export_setting()->set_datascheduletype(common::kNone);
    return s;
}

app::DisplaySettings factoryDisplaySettings() {
    app::DisplaySettings s;
    *s.mutable_header() = factoryHeader(ID_DISPLAY_SCREEN, constants::DISPLAY_SCREEN_SETTINGS);
    s.set_dimscreentime("TWO_MIN");
    s.set_turnoffscreentime("TWENTY_MIN");
    return s;
}

common::CSVExportSettings factoryCsvExportSettings() {
    common::CSVExportSettings s;
    *s.mutable_header() = factoryHeader(ID_CSV_EXPORT, constants::CSV_EXPORT_SETTINGS);
    s.set_separator("TABULATOR");
    s.set_decimalpoint("DOT");
    return s;
}

app::LanguageSettings factoryLanguageSettings() {
    app::LanguageSettings s;
    *s.mutable_header() = factoryHeader(ID_LANGUAGE, constants::LANGUAGE_SETTINGS);
    s.set_active_language("en_US_develop");
    return s;
}

namespace {

app::GenericSetting factoryGeneric(const std::string& id, const std::string& name, const std::string& payload) {
    app::GenericSetting s;
    *s.mutable_header() = factoryHeader(id, name);
    s.set_name(name);
    s.set_json_payload(payload);
    return s;
}

template <typename Message>
FactorySettingsRow rowOf(const Message& message, std::string value, bool predefined = false) {
    return {message.header().name(), message.header().itemuuid(), std::move(value), predefined, message.header()};
}

}  // namespace

app::GenericSetting factoryMiscSettings() { return factoryGeneric(ID_MISC, constants::MISC_SETTINGS, FACTORY_MISC_PAYLOAD); }

app::GenericSetting factoryActiveMethodSettings() {
    return factoryGeneric(ID_ACTIVE_METHOD, constants::ACTIVE_METHOD_SETTINGS, FACTORY_ACTIVE_METHOD_PAYLOAD);
}

const std::vector<FactorySettingsRow>& factorySettingsRows() {
    static const std::vector<FactorySettingsRow> rows = [] {
        const auto dateTime = factoryDateTimeSettings();
        const auto misc = factoryMiscSettings();
        const auto activeMethod = factoryActiveMethodSettings();
        return std::vector<FactorySettingsRow>{
            rowOf(dateTime, settingsToJson(dateTime), dateTime.predefined()),
            rowOf(factoryUserManagementSettings(), settingsToJson(factoryUserManagementSettings())),
            rowOf(factoryKeyboardLayoutSettings(), settingsToJson(factoryKeyboardLayoutSettings())),
            rowOf(factoryNetworkSettings(), settingsToJson(factoryNetworkSettings()).value_or("")),
            rowOf(factoryAuditTrailSettings(), settingsToJson(factoryAuditTrailSettings())),
            rowOf(factoryDataTransferSetting(), settingsToJson(factoryDataTransferSetting())),
            rowOf(factoryDisplaySettings(), settingsToJson(factoryDisplaySettings())),
            rowOf(factoryCsvExportSettings(), settingsToJson(factoryCsvExportSettings())),
            rowOf(factoryLanguageSettings(), settingsToJson(factoryLanguageSettings())),
            rowOf(misc, misc.json_payload()),
            rowOf(activeMethod, activeMethod.json_payload()),
        };
    }();
    return rows;
}

}  // namespace korvane::datastructures
