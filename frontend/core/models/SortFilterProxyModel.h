#pragma once

#include <QByteArray>
#include <QJSValue>
#include <QSortFilterProxyModel>
#include <QString>

// A sorting and filtering proxy declared in QML and configured by role names: a boolean filter
// role, the user list's administrator filter, and sort modes over a boolean and a text key.
class SortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QObject* source READ source WRITE setSource)
    Q_PROPERTY(QByteArray sortRoleBool READ sortRoleBool WRITE setSortRoleBool)
    Q_PROPERTY(QByteArray sortRoleString READ sortRoleString WRITE setSortRoleString)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder)
    Q_PROPERTY(QByteArray filterRoleBool READ filterRoleBool WRITE setFilterRoleBool)
    Q_PROPERTY(bool filterEnabled READ filterEnabled WRITE setFilterEnabled NOTIFY filterEnabledChanged)
    Q_PROPERTY(QString userFilterRole READ userFilterRole WRITE setUserFilterRole NOTIFY userFilterRoleChanged)
    Q_PROPERTY(bool bufferAndBuffersetSort READ bufferAndBuffersetSort WRITE setBufferAndBuffersetSort)
    Q_PROPERTY(bool userSort READ userSort WRITE setUserSort)

public:
    explicit SortFilterProxyModel(QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QObject* source() const { return sourceModel(); }
    void setSource(QObject* source);
    QByteArray sortRoleBool() const { return m_sortRoleBool; }
    void setSortRoleBool(const QByteArray& role) { m_sortRoleBool = role; }
    QByteArray sortRoleString() const { return m_sortRoleString; }
    void setSortRoleString(const QByteArray& role) { m_sortRoleString = role; }
    void setSortOrder(Qt::SortOrder order) { sort(0, order); }
    QByteArray filterRoleBool() const { return m_filterRoleBool; }
    void setFilterRoleBool(const QByteArray& role);
    bool filterEnabled() const { return m_filterEnabled; }
    void setFilterEnabled(bool enabled);
    QString userFilterRole() const { return m_userFilterRole; }
    void setUserFilterRole(const QString& role);
    bool bufferAndBuffersetSort() const { return m_bufferAndBuffersetSort; }
    void setBufferAndBuffersetSort(bool on) { m_bufferAndBuffersetSort = on; }
    bool userSort() const { return m_userSort; }
    void setUserSort(bool on) { m_userSort = on; }

    QHash<int, QByteArray> roleNames() const override;

    // The row as a JavaScript object of texts, one property per role; empty out of range.
    Q_INVOKABLE QJSValue get(int index) const;
    Q_INVOKABLE QString getDataAt(int rowIndex, int enumRole) const;
    Q_INVOKABLE QModelIndex findIndexByName(QSortFilterProxyModel* proxyModel, const QString& name, int enumRole) const;
    Q_INVOKABLE int getSourceIndex(int proxyRow, int column = 0) const;
    Q_INVOKABLE int getProxyIndex(int sourceRow, int column = 0) const;
    // The role number of a name in roleNames(), -1 when none.
    Q_INVOKABLE int roleForName(const QByteArray& name) const;

signals:
    void countChanged();
    void filterEnabledChanged();
    void userFilterRoleChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    // Sorts again after a change of what the comparison reads.
    void resort();

private:
    QByteArray m_filterRoleBool;
    bool m_filterEnabled = false;
    QByteArray m_sortRoleBool;
    QByteArray m_sortRoleString;
    bool m_bufferAndBuffersetSort = false;
    bool m_userSort = false;
    QString m_userFilterRole;
    const QString roleFilterSelector = QStringLiteral("role");
    const QString adminRoleText = QStringLiteral("Admin");
    const QByteArray blockedRoleName = QByteArrayLiteral("userIsBlocked");
};
