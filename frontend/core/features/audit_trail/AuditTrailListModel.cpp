/*
 * Hands the rows of the current page to Qt views: data() reads a row's adapter by role, and
 * setRows() exchanges the whole page at once, so there is no path for changing a single row.
 */
#include "frontend/core/features/audit_trail/AuditTrailListModel.h"

int AuditTrailListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: no row has children.
    return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant AuditTrailListModel::data(const QModelIndex& index, int role) const {
    // An index from outside the current rows, such as one kept from a longer page, gives an empty
    // QVariant instead of reading past the vector.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= static_cast<int>(entries.size()))
        return {};
    const AuditTrailAdapter& row = *entries[static_cast<size_t>(index.row())];
    switch (role) {
        case IdRole: return row.id();
        case DateRole: return row.date();
        case UserRole: return row.user();
        case ItemRole: return row.item();
        case EventRole: return row.eventLog();
        case DetailsRole: return row.details();
        case CommentRole: return row.comment();
        case DetailsModelRole: return row.detailsModel();
        case OpensDetailsRole: return row.opensDetails();
        default: return {};
    }
}

QHash<int, QByteArray> AuditTrailListModel::roleNames() const {
    return {{IdRole, "id"},         {DateRole, "date"},       {UserRole, "user"},
            {ItemRole, "item"},     {EventRole, "event"},     {DetailsRole, "details"},
            {CommentRole, "comment"}, {DetailsModelRole, "detailsModel"}, {OpensDetailsRole, "opensDetails"}};
}

void AuditTrailListModel::setRows(std::vector<std::shared_ptr<AuditTrailAdapter>> rows) {
    // The exchange has to sit between the two reset calls, because views drop their old indexes
    // and ask rowCount() again on a reset.
    beginResetModel();
    entries = std::move(rows);
    endResetModel();
}
