/*
 * Holds key and value texts as list rows for a view, filled either by asking a source object or
 * from a given list. Both loaders replace the rows as a whole between beginResetModel and
 * endResetModel, so attached views drop their old indexes and read again.
 */
#include "frontend/sensors/settings/SensorCalibrationInfoModel.h"

#include <QDebug>
#include <QVariantMap>

namespace {

const QString kKey = QStringLiteral("key");
const QString kValue = QStringLiteral("value");

}  // namespace

SensorCalibrationInfoModel::SensorCalibrationInfoModel(QObject* parent) : QAbstractListModel(parent) {}

void SensorCalibrationInfoModel::loadFromSource(QObject* adaptor) {
    QVariantList list;
    // The data is fetched before the reset begins, so a failure leaves model and views untouched.
    // The source must live in the calling thread: across threads the automatic connection is
    // queued, and a queued call can't return a value.
    if (!adaptor ||
        !QMetaObject::invokeMethod(adaptor, "getData", Qt::AutoConnection, Q_RETURN_ARG(QVariantList, list))) {
        qWarning() << "Invalid calibration info source!";
        return;
    }
    beginResetModel();
    rows.clear();
    for (const QVariant& element : list) {
        const QVariantMap map = element.toMap();
        rows.append({map.value(kKey).toString(), map.value(kValue).toString()});
    }
    endResetModel();
}

void SensorCalibrationInfoModel::setFromVariantList(const QVariantList& list) {
    beginResetModel();
    rows.clear();
    for (const QVariant& element : list) {
        const QVariantMap map = element.toMap();
        if (map.contains(kKey) && map.contains(kValue))
            rows.append({map.value(kKey).toString(), map.value(kValue).toString()});
    }
    endResetModel();
}

// Rows have no children: a valid parent holds none.
int SensorCalibrationInfoModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows.size(); }

QVariant SensorCalibrationInfoModel::data(const QModelIndex& index, int role) const {
    // A row count of n allows rows 0 to n - 1; other indexes give an empty variant.
    if (!index.isValid() || index.row() < 0 || index.row() >= rows.size()) return {};
    const SensorCalibrationInfoItem& row = rows.at(index.row());
    if (role == KeyRole) return row.key;
    if (role == ValueRole) return row.value;
    return {};
}

QHash<int, QByteArray> SensorCalibrationInfoModel::roleNames() const {
    // QML delegates reach the two texts by these names, so renaming one breaks its bindings.
    return {{KeyRole, "key"}, {ValueRole, "value"}};
}
