#include "frontend/measurement/BufferSortFilterProxyModel.h"

namespace korvane::sensor {

void BufferSortFilterProxyModel::setSortRoleDouble(const QByteArray& name) {
    roleName = name;
    resort();
}

void BufferSortFilterProxyModel::setBufferSort(bool value) {
    byValue = value;
    resort();
}

bool BufferSortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!byValue) return SortFilterProxyModel::lessThan(left, right);
    const int role = roleForName(roleName);
    // A value that is no number, or a role that does not exist, reads as 0.
    return left.data(role).toDouble() < right.data(role).toDouble();
}

}  // namespace korvane::sensor
