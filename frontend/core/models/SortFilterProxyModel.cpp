#include "frontend/core/models/SortFilterProxyModel.h"

SortFilterProxyModel::SortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
}

void SortFilterProxyModel::setSource(QAbstractItemModel* model) {
    if (sourceModel() == model) return;
    setSourceModel(model);
    resort();
    emit sourceChanged();
}

void SortFilterProxyModel::setSortOrder(Qt::SortOrder value) {
    if (order == value) return;
    order = value;
    resort();
    emit sortOrderChanged();
}

int SortFilterProxyModel::roleForName(const QByteArray& name) const {
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == name) return it.key();
    }
    return -1;
}

bool SortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    return QSortFilterProxyModel::lessThan(left, right);
}

void SortFilterProxyModel::resort() {
    if (sourceModel() == nullptr) return;
    invalidate();
    sort(0, order);
}
