#pragma once

#include <QByteArray>
#include <QSortFilterProxyModel>

// The sort and filter proxy for QML: a source model, a sort order applied on top of the row
// comparison that subclasses override, and the role look-up by name.
class SortFilterProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)

public:
    explicit SortFilterProxyModel(QObject* parent = nullptr);

    QAbstractItemModel* source() const { return sourceModel(); }
    void setSource(QAbstractItemModel* model);
    Qt::SortOrder sortOrder() const { return order; }
    void setSortOrder(Qt::SortOrder value);

    // The role number of the proxy's role of that name; -1 when no role has it.
    Q_INVOKABLE int roleForName(const QByteArray& name) const;

signals:
    void sourceChanged();
    void sortOrderChanged();

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    // Sorts again after a change of what the comparison reads.
    void resort();

private:
    Qt::SortOrder order = Qt::AscendingOrder;
};
