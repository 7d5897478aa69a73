#include "frontend/core/models/RoleSortProxyModel.h"

RoleSortProxyModel::RoleSortProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(true);
    setSortLocaleAware(true);
    // The roles are known only once a source is set, which may come after the name.
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, &RoleSortProxyModel::applySortRole);
    connect(this, &QAbstractItemModel::modelReset, this, &RoleSortProxyModel::applySortRole);
    connect(this, &QAbstractItemModel::rowsInserted, this, &RoleSortProxyModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &RoleSortProxyModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &RoleSortProxyModel::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &RoleSortProxyModel::countChanged);
}

void RoleSortProxyModel::setSortRoleName(const QString& name) {
    if (name == m_sortRoleName) {
        return;
    }
    m_sortRoleName = name;
    applySortRole();
    emit sortRoleNameChanged();
}

void RoleSortProxyModel::applySortRole() {
    const int role = roleNames().key(m_sortRoleName.toUtf8(), -1);
    if (role < 0) {
        return;
    }
    setSortRole(role);
    sort(0, Qt::AscendingOrder);
}

QVariantMap RoleSortProxyModel::get(int row) const {
    QVariantMap entry;
    if (row < 0 || row >= rowCount()) {
        return entry;
    }
    const QModelIndex position = index(row, 0);
    const auto roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        entry.insert(QString::fromUtf8(it.value()), data(position, it.key()));
    }
    return entry;
}
