#pragma once

#include "frontend/results/ResultsAdapter.h"

#include <QAbstractListModel>

#include <memory>
#include <vector>

// The rows of one page of the results history, replaced whole by every page load.
class ResultsListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles {
        DateRole = Qt::UserRole + 1,
        UserRole,
        MethodNameRole,
        SampleIdRole,
        IsSelectedRole,
        IsCalRole,
        SensorSerialNoRole,
        CommentRole,
        StoredMethodNameRole,
        LogCutRole,
    };

    using Row = std::shared_ptr<ResultsAdapter>;

    explicit ResultsListModel(QObject* parent = nullptr);

    // A flat list: rows have no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    using QAbstractListModel::setData;
    // The one writing path: the sample identifier (260) or the comment (264) shown in a row.
    Q_INVOKABLE bool setData(int row, const QVariant& value, int role);

    int count() const { return static_cast<int>(rows.size()); }
    Row adapterAt(int row) const;
    void replaceRows(std::vector<Row> newRows);
    // The method names are shown in the current language: read them anew after a switch.
    void retranslate();
    void selectAllRows() { setAllSelected(true); }
    void unselectAllRows() { setAllSelected(false); }

signals:
    void countChanged();

private:
    void setAllSelected(bool selected);

    std::vector<Row> rows;
};
