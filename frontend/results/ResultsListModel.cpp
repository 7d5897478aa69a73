/*
 * Serves the rows held in memory to a view: data() turns a row and a role into one field of that
 * row's adapter, and roleNames() gives the names under which QML delegates read the same roles.
 * adapterAt() is the bounds check behind both data() and setData(). Edits of single fields go out
 * through dataChanged, while replaceRows() and setAllSelected() reset the whole model.
 */
#include "frontend/results/ResultsListModel.h"

#include "frontend/measurement/MethodTypes.h"

ResultsListModel::ResultsListModel(QObject* parent) : QAbstractListModel(parent) {}

int ResultsListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ResultsListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // A row past the end or an empty row pointer ends in an invalid QVariant, not in a call
    // through null.
    const Row row = adapterAt(index.row());
    if (!row) return {};
    switch (role) {
    case DateRole: return row->date();
    case UserRole: return row->user();
    case MethodNameRole: return korvane::frontend::methods::shownMethodName(row->methodName());
    case SampleIdRole: return row->sampleId();
    case IsSelectedRole: return row->isSelected();
    case IsCalRole: return row->isCal();
    case SensorSerialNoRole: return row->sensorSerialNo();
    case CommentRole: return row->comment();
    case StoredMethodNameRole: return row->methodName();
    case LogCutRole: return row->logCut();
    default: return {};
    }
}

QHash<int, QByteArray> ResultsListModel::roleNames() const {
    return {{DateRole, "date"},         {UserRole, "user"},   {MethodNameRole, "methodName"},
            {SampleIdRole, "sampleId"}, {IsSelectedRole, "isSelected"}, {IsCalRole, "isCal"},
            {SensorSerialNoRole, "sensorSerialNo"}, {CommentRole, "comment"},
            {StoredMethodNameRole, "storedMethodName"}, {LogCutRole, "logCut"}};
}

bool ResultsListModel::setData(int row, const QVariant& value, int role) {
    const Row adapter = adapterAt(row);
    if (!adapter) return false;
    if (role == SampleIdRole) {
        adapter->setSampleId(value.toString());
    } else if (role == CommentRole) {
        adapter->setComment(value.toString());
    } else {
        return false;
    }
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {role});
    return true;
}

ResultsListModel::Row ResultsListModel::adapterAt(int row) const {
    if (row < 0 || row >= count()) return {};
    return rows[static_cast<std::size_t>(row)];
}

void ResultsListModel::retranslate() {
    // With no rows the last index would be index(-1), which is invalid, so nothing is emitted;
    // with 5 rows the range runs from 0 to 4.
    if (count() > 0) emit dataChanged(index(0), index(count() - 1), {MethodNameRole});
}

void ResultsListModel::replaceRows(std::vector<Row> newRows) {
    const int before = count();
    beginResetModel();
    rows = std::move(newRows);
    endResetModel();
    // Sent after the reset has ended, so a handler that reads count gets the new size. Replacing
    // 20 rows by 20 others sends nothing.
    if (before != count()) emit countChanged();
}

void ResultsListModel::setAllSelected(bool selected) {
    beginResetModel();
    for (const Row& row : rows) row->setIsSelected(selected);
    endResetModel();
}
