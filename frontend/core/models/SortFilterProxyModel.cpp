#include "frontend/core/models/SortFilterProxyModel.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

// The "role" role of the user list model.
constexpr int kUserListRoleRole = Qt::UserRole + 7;

}  // namespace

SortFilterProxyModel::SortFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {
    connect(this, &QAbstractItemModel::rowsInserted, this, &SortFilterProxyModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SortFilterProxyModel::countChanged);
}

void SortFilterProxyModel::setSource(QObject* source) { setSourceModel(qobject_cast<QAbstractItemModel*>(source)); }

void SortFilterProxyModel::setFilterRoleBool(const QByteArray& role) {
    m_filterRoleBool = role;
    invalidateFilter();
}

void SortFilterProxyModel::setFilterEnabled(bool enabled) {
    if (m_filterEnabled == enabled) return;
    m_filterEnabled = enabled;
    invalidateFilter();
    emit filterEnabledChanged();
}

void SortFilterProxyModel::setUserFilterRole(const QString& role) {
    if (m_userFilterRole == role) return;
    m_userFilterRole = role;
    if (!role.isEmpty()) m_filterEnabled = true;
    emit userFilterRoleChanged();
}

QHash<int, QByteArray> SortFilterProxyModel::roleNames() const {
    if (QAbstractItemModel* model = sourceModel()) return model->roleNames();
    return {};
}

void SortFilterProxyModel::resort() {
    if (sourceModel() == nullptr) return;
    invalidate();
    sort(0, sortOrder());
}

int SortFilterProxyModel::roleForName(const QByteArray& name) const {
    const QHash<int, QByteArray> roles = roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        if (it.value() == name) return it.key();
    }
    return -1;
}

bool SortFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    QAbstractItemModel* model = sourceModel();
    if (!model || !m_filterEnabled) return true;
    const QModelIndex index = model->index(sourceRow, 0, sourceParent);
    if (!index.isValid()) return false;
    if (m_userFilterRole.isEmpty()) return model->data(index, roleForName(m_filterRoleBool)).toBool();
    if (m_userFilterRole == roleFilterSelector)
        return model->data(index, kUserListRoleRole).toString() == adminRoleText;
    return false;
}

bool SortFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (m_bufferAndBuffersetSort) {
        if (m_sortRoleBool.isEmpty()) return false;
        const int role = roleForName(m_sortRoleBool);
        const bool l = left.data(role).toBool();
        const bool r = right.data(role).toBool();
        if (l != r) return l;
    }
    if (m_userSort) {
        if (m_sortRoleBool.isEmpty()) return false;
        const int role = roleForName(m_sortRoleBool);
        bool l = left.data(role).toBool();
        bool r = right.data(role).toBool();
        if (l != r) return r;
        const int blocked = roleForName(blockedRoleName);
        l = left.data(blocked).toBool();
        r = right.data(blocked).toBool();
        if (l != r) return r;
    }
    const int textRole = roleForName(m_sortRoleString);
    return QString::localeAwareCompare(left.data(textRole).toString(), right.data(textRole).toString()) < 0;
}

QJSValue SortFilterProxyModel::get(int index) const {
    QJSEngine* engine = qjsEngine(this);
    if (!engine) return QJSValue();
    QJSValue object = engine->newObject();
    if (index < 0 || index >= count()) return object;
    const QHash<int, QByteArray> roles = roleNames();
    const QModelIndex row = this->index(index, 0);
    for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
        object.setProperty(QString::fromUtf8(it.value()), data(row, it.key()).toString());
    }
    return object;
}

QString SortFilterProxyModel::getDataAt(int rowIndex, int enumRole) const {
    return data(index(rowIndex, 0), enumRole).toString();
}

QModelIndex SortFilterProxyModel::findIndexByName(QSortFilterProxyModel* proxyModel, const QString& name,
                                                  int enumRole) const {
    if (!proxyModel) return {};
    for (int row = 0; row < proxyModel->rowCount(); ++row) {
        const QModelIndex index = proxyModel->index(row, 0);
        if (proxyModel->data(index, enumRole).toString() == name) return index;
    }
    return {};
}

int SortFilterProxyModel::getSourceIndex(int proxyRow, int column) const {
    const QModelIndex source = mapToSource(index(proxyRow, column));
    return source.isValid() ? source.row() : -1;
}

int SortFilterProxyModel::getProxyIndex(int sourceRow, int column) const {
    QAbstractItemModel* model = sourceModel();
    if (!model) return -1;
    const QModelIndex proxy = mapFromSource(model->index(sourceRow, column));
    return proxy.isValid() ? proxy.row() : -1;
}
