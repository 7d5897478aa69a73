#include "frontend/core/models/GenericMultiSelectListModel.h"

int GenericMultiSelectListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_items.size();
}

QVariant GenericMultiSelectListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_items.size()) {
        return {};
    }
    const MultiSelectItem& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return item.text;
    case SelectedRole:
        return item.selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> GenericMultiSelectListModel::roleNames() const {
    return {{TextRole, "text"}, {SelectedRole, "selected"}};
}

void GenericMultiSelectListModel::setListData(const QList<MultiSelectItem>& data) {
    beginResetModel();
    m_items = data;
    endResetModel();
}

void GenericMultiSelectListModel::setItemList(const QStringList& items) {
    QList<MultiSelectItem> data;
    for (const QString& text : items) {
        data.append({text, true});
    }
    setListData(data);
}

void GenericMultiSelectListModel::setItemSelected(int index, bool selected) {
    if (index < 0 || index >= m_items.size()) {
        return;
    }
    m_items[index].selected = selected;
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed, {SelectedRole});
}

bool GenericMultiSelectListModel::getChecked(int index) const {
    return index >= 0 && index < m_items.size() && m_items.at(index).selected;
}

QStringList GenericMultiSelectListModel::getSelectedItems() const {
    QStringList selected;
    for (const MultiSelectItem& item : m_items) {
        if (item.selected) {
            selected.append(item.text);
        }
    }
    return selected;
}
