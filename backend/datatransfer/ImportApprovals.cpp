/*
 * Decides whether a system import may run with the approvers its request names, returning the
 * refusal text or an empty string. The count is checked first, then distinctness, then each
 * approver in order, and the first failing check gives the answer.
 */
#include "datatransfer/ImportApprovals.h"

#include "constants/ImportRefusalTexts.h"
#include "constants/UserManagementDefaults.h"

#include <QString>
#include <QUuid>

namespace korvane::datatransfer {

namespace {

constexpr int APPROVERS_NEEDED = 2;

// Comparing parsed ids makes letter case and optional braces irrelevant; text that is no UUID
// becomes the null id.
QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }

std::string approverRefusal(const std::string& ordinal, const std::string& approver, const QUuid& importer,
                            const ImportApprovalRule& rule) {
    const QUuid id = uuidOf(approver);
    if (!id.isNull() && id == importer) return constants::importerApprovesRefusal(ordinal);
    if (id.isNull() || id == uuidOf(constants::DEFAULT_USER_ID) || !rule.mayApprove || !rule.mayApprove(approver))
        return constants::approverMayNotApproveRefusal(ordinal);
    return {};
}

}  // namespace

std::string importApprovalRefusal(const dt::DataImportRequest& request, const ImportApprovalRule& rule) {
    // An unset needed counts as needed, and an unset mayApprove refuses every approver.
    if (request.datatype() != common::kSystem || (rule.needed && !rule.needed())) return {};
    if (request.approveruuids_size() != APPROVERS_NEEDED)
        return constants::IMPORT_NEEDS_TWO_APPROVERS + std::to_string(request.approveruuids_size());
    const QUuid firstId = uuidOf(request.approveruuids(0));
    // Two unreadable ids are both null and would compare equal, so they are left to the approver
    // check below.
    if (!firstId.isNull() && firstId == uuidOf(request.approveruuids(1)))
        return constants::IMPORT_APPROVERS_NOT_DISTINCT;
    const QUuid importer = uuidOf(request.useruuid());
    for (int i = 0; i < APPROVERS_NEEDED; ++i) {
        const std::string refusal =
            approverRefusal(constants::IMPORT_APPROVER_ORDINALS[i], request.approveruuids(i), importer, rule);
        if (!refusal.empty()) return refusal;
    }
    return {};
}

}  // namespace korvane::datatransfer
