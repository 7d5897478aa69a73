/*
 * Translates between platform event numbers and stored label texts through one table, searched
 * from the top in both directions. Writing prefers an entry's product event over the table's
 * label. Reading tries the table first and otherwise keeps the text as a product event beside a
 * substitute platform event. The description types sit in a separate switch, so an event added to
 * the table gets no description type until it is added there too.
 */
#include "datastructures/AuditEventLabels.h"

#include "constants/AuditEventLabels.h"
#include "korvane_datastructures_common.pb.h"

#include <algorithm>
#include <vector>

namespace korvane::datastructures {

namespace at = proto::korvane::ds::audittrail;

namespace {

// Holds a reference to the label, not a copy, so the constant must outlive the table.
struct LabelRow {
    at::EventType event;
    const std::string& label;
};

// Built on first use, after the label constants of other translation units exist.
const std::vector<LabelRow>& labels() {
    // Reading back takes the first row whose text matches, so two rows with equal labels would
    // both read back as the earlier event.
    static const std::vector<LabelRow> table{
        {at::kUserCreated, constants::AUDIT_EVENT_USER_CREATED},
        {at::kUserUpdate, constants::AUDIT_EVENT_USER_UPDATED},
        {at::kUserLocked, constants::AUDIT_EVENT_USER_LOCKED},
        {at::kRoleCreated, constants::AUDIT_EVENT_ROLE_CREATED},
        {at::kRoleUpdated, constants::AUDIT_EVENT_ROLE_CHANGED},
        {at::kRoleDeleted, constants::AUDIT_EVENT_ROLE_DELETED},
        {at::kUserLogout, constants::AUDIT_EVENT_LOGOUT},
        {at::kUserLogin, constants::AUDIT_EVENT_LOGIN},
        {at::kDateTimeSettingsUpdated, constants::AUDIT_EVENT_SETTINGS_CHANGED},
        {at::kDateTimeValueUpdated, constants::AUDIT_EVENT_CHANGED},
        {at::kDateTimeError, constants::AUDIT_EVENT_ERROR},
        {at::kDeviceStarted, constants::AUDIT_EVENT_STARTED},
        {at::kRegistrationRulesUpdated, constants::AUDIT_EVENT_REGISTRATION_RULE_CHANGED},
        {at::kLocalPasswordRulesUpdated, constants::AUDIT_EVENT_LOCAL_PASSWORD_RULE_CHANGED},
        {at::kAuditTrail, constants::AUDIT_EVENT_AUDIT_TRAIL},
        {at::kBufferDataImported, constants::AUDIT_EVENT_BUFFER_IMPORTED},
        {at::kBufferDataExported, constants::AUDIT_EVENT_BUFFER_EXPORTED},
        {at::kSystemDataImported, constants::AUDIT_EVENT_SYSTEM_IMPORTED},
        {at::kSystemDataExported, constants::AUDIT_EVENT_SYSTEM_EXPORTED},
        {at::kMethodDataImported, constants::AUDIT_EVENT_METHOD_IMPORTED},
        {at::kMethodDataExported, constants::AUDIT_EVENT_METHOD_EXPORTED},
        {at::kSoftwareUpdate, constants::AUDIT_EVENT_SOFTWARE_UPDATE},
        {at::kLogDataExported, constants::AUDIT_EVENT_INTERNAL_LOG_EXPORTED},
        {at::kLogDataImported, constants::AUDIT_EVENT_INTERNAL_LOG_IMPORTED},
    };
    return table;
}

}  // namespace

// Takes a plain int so that numbers outside the table can be looked up as well; they end at the
// fallback label.
std::string auditEventLabel(int event) {
    const auto& table = labels();
    const auto row = std::find_if(table.begin(), table.end(), [event](const LabelRow& r) { return r.event == event; });
    return row == table.end() ? UNKNOWN_AUDIT_EVENT_LABEL : row->label;
}

std::optional<at::EventType> auditEventFromLabel(const std::string& label) {
    const auto& table = labels();
    const auto row = std::find_if(table.begin(), table.end(), [&label](const LabelRow& r) { return label == r.label; });
    if (row == table.end()) return std::nullopt;
    return row->event;
}

std::string storedEventLabel(const at::AuditTrail& entry) {
    return entry.product_event().empty() ? auditEventLabel(entry.event()) : entry.product_event();
}

// For a text without a row, the substitute event is not what gets stored again: storedEventLabel
// sees the non-empty product event and returns the same text.
void applyStoredEventLabel(at::AuditTrail& entry, const std::string& label) {
    if (const auto event = auditEventFromLabel(label)) {
        entry.set_event(*event);
        // A product event left over from earlier would win over the event just set when the entry
        // is stored again.
        entry.clear_product_event();
        return;
    }
    // A product event of a platform event's kind reads as that event; any other as the first.
    entry.set_event(label == constants::AUDIT_EVENT_SYSTEM_IMPORT_REFUSED ? at::kSystemDataImported : at::kUserCreated);
    entry.set_product_event(label);
}

// Events such as the imports, exports and software update fall to the default and give null, as
// does a number outside the enum. The returned descriptors belong to the generated message
// classes; the caller must not delete them.
const google::protobuf::Descriptor* platformDescriptionType(int event) {
    switch (event) {
        case at::kUserCreated:
        case at::kUserUpdate:
        case at::kUserLocked:
        case at::kRoleCreated:
        case at::kRoleUpdated:
        case at::kRoleDeleted:
        case at::kDateTimeSettingsUpdated:
        case at::kDateTimeError:
            return proto::korvane::ds::common::ItemVersionUuidPair::descriptor();
        case at::kUserLogout:
        case at::kUserLogin:
        case at::kDeviceStarted:
        case at::kAuditTrail:
            return at::AuditTrailStatusMessage::descriptor();
        case at::kDateTimeValueUpdated:
            return at::AuditTrailDateTimeUpdated::descriptor();
        default:
            return nullptr;
    }
}

}  // namespace korvane::datastructures
