/*
 * Serves shared header objects to a Qt view as a flat list. resetAdapters() swaps the rows, data()
 * reads straight from the objects, and roleNames() gives the names a QML delegate uses.
 */
#include "frontend/core/features/data_transfer/PrintHeaderImportListModel.h"

int PrintHeaderImportListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant PrintHeaderImportListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(rows.size())) return {};
    // A raw pointer: ownership stays with the shared pointers, so it is valid only while one of
    // them lives.
    PrintHeaderImportAdpater* header = rows[index.row()].get();
    switch (role) {
        case PrintHeaderRole: return QVariant::fromValue(header);
        case CompanyNameRole: return header->companyName();
        case AddressLine1Role: return header->addressLine_1();
        case AddressLine2Role: return header->addressLine_2();
        case AddressLine3Role: return header->addressLine_3();
        default: return {};
    }
}

QHash<int, QByteArray> PrintHeaderImportListModel::roleNames() const {
    return {{PrintHeaderRole, "printHeader"},
            {CompanyNameRole, "companyName"},
            {AddressLine1Role, "addressLine_1"},
            {AddressLine2Role, "addressLine_2"},
            {AddressLine3Role, "addressLine_3"}};
}

void PrintHeaderImportListModel::resetAdapters(const std::vector<std::shared_ptr<PrintHeaderImportAdpater>>& adapters) {
    // The swap must lie between these two calls, so that views drop their old indexes.
    beginResetModel();
    rows = adapters;
    endResetModel();
    emit printHeaderImportModelReseted();
}
