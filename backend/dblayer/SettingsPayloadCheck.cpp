/*
 * Decides by record name whether a payload can be parsed into the type kept under that name. One
 * table pairs names with parse functions: the check looks a name up and runs its function, and the
 * name list is read off the same table, so a new entry extends both.
 */
#include "dblayer/SettingsPayloadCheck.h"

#include "datastructures/SettingsRecords.h"
#include "helpers/InstrumentSettingsPayload.h"

#include <functional>
#include <map>

namespace korvane::dblayer {

namespace {

namespace app = proto::korvane::ds::appsettings;
namespace ds = korvane::datastructures;

// The parsed message is discarded; only the success of the parse counts.
template <class Settings>
bool readsAs(const std::string& payload) {
    Settings settings;
    return ds::settingsFromJson(payload, &settings);
}

using Reader = std::function<bool(const std::string&)>;

// Built on the first call, with the thread-safe initialisation C++ gives function-local statics,
// and const afterwards, so concurrent look-ups need no lock.
const std::map<std::string, Reader>& readers() {
    static const std::map<std::string, Reader> table{
        {constants::DATE_TIME_SETTINGS, readsAs<app::DateTimeSettings>},
        {constants::USER_MANAGEMENT_SETTINGS, readsAs<app::UserManagementSettings>},
        {constants::KEYBOARD_LAYOUT_SETTINGS, readsAs<app::KeyboardLayoutSettings>},
        {constants::NETWORK_SETTINGS, readsAs<app::NetworkSettings>},
        {constants::AUDIT_TRAIL_SETTINGS, readsAs<app::AuditTrailSettings>},
        {constants::SYSTEM_EXPORT_SETTINGS, readsAs<app::DataTransferSetting>},
        {constants::DISPLAY_SCREEN_SETTINGS, readsAs<app::DisplaySettings>},
        {constants::CSV_EXPORT_SETTINGS, readsAs<proto::korvane::ds::common::CSVExportSettings>},
        {constants::LANGUAGE_SETTINGS, readsAs<app::LanguageSettings>},
        {constants::MISC_SETTINGS,
         [](const std::string& payload) {
             tessaro::MiscSettings settings;
             return tessaro::miscSettingsFromJson(payload, {}, settings);
         }},
        {constants::ACTIVE_METHOD_SETTINGS,
         [](const std::string& payload) {
             tessaro::ActiveMethodSettings settings;
             return tessaro::activeMethodSettingsFromJson(payload, {}, settings);
         }},
    };
    return table;
}

}  // namespace

bool payloadReadsAsItsRecord(const std::string& name, const std::string& payload) {
    const auto found = readers().find(name);
    // A name without an entry passes whatever its payload, even an empty one. The end test must
    // stay first, because it keeps found from being dereferenced when nothing was found.
    return found == readers().end() || found->second(payload);
}

std::vector<std::string> recordsWithAReader() {
    std::vector<std::string> names;
    // std::map iterates in ascending key order, which keeps the result the same on every call.
    for (const auto& [name, reader] : readers()) names.push_back(name);
    return names;
}

std::string unreadablePayloadText(const std::string& name) {
    return "The payload does not read as " + name + ", so it is not stored";
}

}  // namespace korvane::dblayer
