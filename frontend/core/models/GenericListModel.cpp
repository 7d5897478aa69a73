#include "frontend/core/models/GenericListModel.h"

namespace {

QVariantList toVariantList(const std::vector<std::string>& texts) {
    QVariantList list;
    list.reserve(static_cast<int>(texts.size()));
    for (const auto& text : texts) {
        list.append(QString::fromStdString(text));
    }
    return list;
}

QVariantList toVariantList(const std::vector<QString>& texts) {
    QVariantList list;
    list.reserve(static_cast<int>(texts.size()));
    for (const auto& text : texts) {
        list.append(text);
    }
    return list;
}

}  // namespace

GenericListModel::GenericListModel(QObject* parent) : QAbstractListModel(parent) {}

GenericListModel::GenericListModel(const QVariantList& list, int selectedIndex, QObject* parent)
    : QAbstractListModel(parent), m_list(list) {
    setSelectedIndex(selectedIndex);
}

GenericListModel::GenericListModel(const std::vector<QString>& list, int selectedIndex, QObject* parent)
    : GenericListModel(toVariantList(list), selectedIndex, parent) {}

GenericListModel::GenericListModel(const std::vector<std::string>& list, int selectedIndex, QObject* parent)
    : GenericListModel(toVariantList(list), selectedIndex, parent) {}

int GenericListModel::rowCount(const QModelIndex&) const { return m_list.size(); }

QVariant GenericListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_list.size() || role != Qt::DisplayRole) {
        return {};
    }
    return m_list.at(index.row());
}

void GenericListModel::setSelectedIndex(int newSelectedIndex) {
    if (newSelectedIndex == m_selectedIndex || newSelectedIndex < 0 || newSelectedIndex >= m_list.size()) {
        return;
    }
    m_selectedIndex = newSelectedIndex;
    if (m_list.at(newSelectedIndex) != m_selectedValue) {
        m_selectedValue = m_list.at(newSelectedIndex);
        emit selectedValueChanged();
    }
    emit selectedIndexChanged();
}

int GenericListModel::getIndexByName(const QString& name) const { return m_list.indexOf(QVariant(name)); }

void GenericListModel::setList(const QVariantList& list) {
    beginResetModel();
    m_list = list;
    endResetModel();
    reapplySelection();
}

void GenericListModel::setList(const std::vector<std::string>& list) { setList(toVariantList(list)); }

void GenericListModel::reapplySelection() {
    if (m_selectedIndex < 0 || m_selectedIndex >= m_list.size()) {
        return;
    }
    if (m_list.at(m_selectedIndex) != m_selectedValue) {
        m_selectedValue = m_list.at(m_selectedIndex);
        emit selectedValueChanged();
    }
    emit selectedIndexChanged();
}

void GenericListModel::appendItem(const QVariant& item) {
    beginInsertRows(QModelIndex(), m_list.size(), m_list.size());
    m_list.append(item);
    endInsertRows();
}

void GenericListModel::removeItem(int index) {
    if (index < 0 || index >= m_list.size()) {
        return;
    }
    beginRemoveRows(QModelIndex(), index, index);
    m_list.removeAt(index);
    endRemoveRows();
}
