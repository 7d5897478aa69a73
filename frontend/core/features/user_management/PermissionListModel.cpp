/*
 * Serves permission groups and their permissions to a Qt view as one flat list, in which a group
 * row is followed by its permission rows up to the next group row. setPermissionGroups fills the
 * list, and the check states live in the row adapters; nothing here sends them to a backend.
 * Methods that work on a whole group find its extent by walking down until groupParent turns true,
 * so the row order alone ties a permission to its group.
 */
#include "frontend/core/features/user_management/PermissionListModel.h"

#include <QQmlEngine>

void PermissionAdapter::setCheckState(bool state) {
    if (checked == state) return;
    checked = state;
    emit checkStateChanged();
}

int PermissionListModel::rowCount(const QModelIndex& parent) const {
    // A flat list has no children, so a valid parent gets 0 and Qt does not nest the rows under
    // each other.
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant PermissionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const PermissionAdapter& row = *rows[static_cast<size_t>(index.row())];
    switch (role) {
        case UuidRole:
            return row.uuid();
        case NameRole:
            return row.name();
        case IsCheckedRole:
            return row.checkState();
        case GroupParentRole:
            return row.groupParent();
        default:
            return {};
    }
}

QHash<int, QByteArray> PermissionListModel::roleNames() const {
    return {{UuidRole, "uuid"}, {NameRole, "name"}, {IsCheckedRole, "isChecked"}, {GroupParentRole, "groupParent"}};
}

void PermissionListModel::setPermissionGroups(const proto::korvane::ds::usermanagement::PermissionGroupList& groups) {
    beginResetModel();
    // Built aside and moved into place at the end. The adapters are new and start unchecked, so a
    // refill drops earlier ticks until setRolePermission runs again.
    std::vector<std::shared_ptr<PermissionAdapter>> list;
    const auto add = [&list](const PermissionAdapter::Permission& permission, bool group) {
        auto adapter = std::make_shared<PermissionAdapter>();
        // The shared_ptr owns the adapter. Without this mark the QML engine could take over a
        // parentless object handed to it and delete it a second time.
        QQmlEngine::setObjectOwnership(adapter.get(), QQmlEngine::CppOwnership);
        adapter->assignPermission(permission);
        adapter->setGroupParent(group);
        list.push_back(std::move(adapter));
    };
    for (const auto& group : groups.permission_groups()) {
        PermissionAdapter::Permission header;
        header.set_uuid(group.uuid());
        header.set_name(group.name());
        add(header, true);
        for (const auto& entry : group.permissions()) add(entry.permission(), false);
    }
    rows = std::move(list);
    endResetModel();
}

void PermissionListModel::resetAllCheckBox() {
    beginResetModel();
    for (const auto& row : rows) row->setCheckState(false);
    endResetModel();
}

void PermissionListModel::changedRow(int row) {
    // The local index hides the method of the same name, hence the call through this.
    const QModelIndex index = this->index(row);
    emit dataChanged(index, index, {IsCheckedRole});
}

void PermissionListModel::setCheckState(int index, int parentIndex, bool checked) {
    const int count = rowCount();
    if (index < 0 || index >= count) return;
    rows[static_cast<size_t>(index)]->setCheckState(checked);
    // A negative parentIndex, such as the -1 from getIndexOfPermissionParent, changes the
    // permission alone and leaves every group row as it is.
    if (parentIndex < 0) return;
    if (!checked) {
        // One cleared permission is enough to clear the group, so the siblings are not read.
        if (parentIndex < count) {
            rows[static_cast<size_t>(parentIndex)]->setCheckState(false);
            changedRow(parentIndex);
        }
        return;
    }
    if (parentIndex + 1 >= count) return;
    // The group is ticked only when no sibling is clear. With the group at 0 and permissions at 1
    // and 2, ticking 2 while 1 is clear stops at row 1 and leaves the group unticked.
    for (int row = parentIndex + 1; row < count && !rows[static_cast<size_t>(row)]->groupParent(); ++row) {
        if (!rows[static_cast<size_t>(row)]->checkState()) return;
    }
    rows[static_cast<size_t>(parentIndex)]->setCheckState(true);
    changedRow(parentIndex);
}

void PermissionListModel::setParentCheckState(int index, bool checked) {
    if (index < -1) return;
    for (int row = index + 1; row < rowCount(); ++row) {
        // The next group row ends the group; without this stop the tick would run on through all
        // later groups.
        if (rows[static_cast<size_t>(row)]->groupParent()) break;
        rows[static_cast<size_t>(row)]->setCheckState(checked);
        changedRow(row);
    }
}

void PermissionListModel::setRolePermission(const QVariantList& permissions) {
    resetAllCheckBox();
    for (const QVariant& element : permissions) {
        // A uuid that is not in the list yields -1 and is skipped.
        const int row = getIndexOfPermission(element.toMap().value("uuid").toString());
        if (row >= 0) rows[static_cast<size_t>(row)]->setCheckState(true);
    }
    // The backend keeps permission rows only: a group whose permissions are all held shows checked.
    const int count = rowCount();
    for (int group = 0; group < count; ++group) {
        if (!rows[static_cast<size_t>(group)]->groupParent()) continue;
        // Starts false for a group with no permission rows, which would otherwise count as fully
        // held and show a tick.
        bool all = group + 1 < count && !rows[static_cast<size_t>(group + 1)]->groupParent();
        for (int row = group + 1; row < count && !rows[static_cast<size_t>(row)]->groupParent(); ++row) {
            all = all && rows[static_cast<size_t>(row)]->checkState();
        }
        if (all) rows[static_cast<size_t>(group)]->setCheckState(true);
    }
    if (count > 0) emit dataChanged(index(0), index(count - 1), {IsCheckedRole});
}

int PermissionListModel::getIndexOfPermission(const QString& uuid) const {
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]->uuid() == uuid) return static_cast<int>(row);
    }
    return -1;
}

int PermissionListModel::getIndexOfPermissionByName(const QString& name) const {
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]->name() == name) return static_cast<int>(row);
    }
    return -1;
}

int PermissionListModel::getIndexOfPermissionParent(int index) const {
    if (index < 0 || index >= rowCount()) return -1;
    // Walks upwards, so a group row returns itself, and a permission returns the nearest group row
    // above it.
    for (int row = index; row >= 0; --row) {
        if (rows[static_cast<size_t>(row)]->groupParent()) return row;
    }
    return -1;
}
