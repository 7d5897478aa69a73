#pragma once

#include <QSortFilterProxyModel>
#include <QVariantMap>

// A list model sorted by one of its source's roles, named as QML names it; rows are read back
// by position with get.
class RoleSortProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString sortRoleName READ sortRoleName WRITE setSortRoleName NOTIFY sortRoleNameChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RoleSortProxyModel(QObject* parent = nullptr);

    QString sortRoleName() const { return m_sortRoleName; }
    void setSortRoleName(const QString& name);
    int count() const { return rowCount(); }

    // Every role of the row under its name; empty outside the list.
    Q_INVOKABLE QVariantMap get(int row) const;

signals:
    void sortRoleNameChanged();
    void countChanged();

private:
    void applySortRole();

    QString m_sortRoleName;
};
