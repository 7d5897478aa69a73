#include "datastructures/AuditEventLabels.h"

#include "korvane_datastructures_common.pb.h"

#include <algorithm>
#include <array>

namespace korvane::datastructures {

namespace at = proto::korvane::ds::audittrail;

namespace {

struct LabelRow {
    at::EventType event;
    const char* label;
};

constexpr std::array<LabelRow, 24> LABELS{{
    {at::kUserCreated, "User Created"},
    {at::kUserUpdate, "User Updated"},
    {at::kUserLocked, "User Locked"},
    {at::kRoleCreated, "Role Created"},
    {at::kRoleUpdated, "Role Changed"},
    {at::kRoleDeleted, "Role Deleted"},
    {at::kUserLogout, "Logout"},
    {at::kUserLogin, "Login"},
    {at::kDateTimeSettingsUpdated, "Settings Changed"},
    {at::kDateTimeValueUpdated, "Changed"},
    {at::kDateTimeError, "Error"},
    {at::kDeviceStarted, "Started"},
    {at::kRegistrationRulesUpdated, "Registration Rule Changed"},
    {at::kLocalPasswordRulesUpdated, "Local Password Rule Changed"},
    {at::kAuditTrail, "Audit Trail"},
    {at::kBufferDataImported, "Buffer Imported"},
    {at::kBufferDataExported, "Buffer Exported"},
    {at::kSystemDataImported, "System Imported"},
    {at::kSystemDataExported, "System Exported"},
    {at::kMethodDataImported, "Method Imported"},
    {at::kMethodDataExported, "Method Exported"},
    {at::kSoftwareUpdate, "Software Update"},
    {at::kLogDataExported, "Internal Log Exported"},
    {at::kLogDataImported, "Internal Log Imported"},
}};

}  // namespace

std::string auditEventLabel(int event) {
    const auto row = std::find_if(LABELS.begin(), LABELS.end(), [event](const LabelRow& r) { return r.event == event; });
    return row == LABELS.end() ? UNKNOWN_AUDIT_EVENT_LABEL : row->label;
}

std::optional<at::EventType> auditEventFromLabel(const std::string& label) {
    const auto row = std::find_if(LABELS.begin(), LABELS.end(), [&label](const LabelRow& r) { return label == r.label; });
    if (row == LABELS.end()) return std::nullopt;
    return row->event;
}

std::string storedEventLabel(const at::AuditTrail& entry) {
    return entry.product_event().empty() ? auditEventLabel(entry.event()) : entry.product_event();
}

void applyStoredEventLabel(at::AuditTrail& entry, const std::string& label) {
    if (const auto event = auditEventFromLabel(label)) {
        entry.set_event(*event);
        entry.clear_product_event();
        return;
    }
    entry.set_event(at::kUserCreated);
    entry.set_product_event(label);
}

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
