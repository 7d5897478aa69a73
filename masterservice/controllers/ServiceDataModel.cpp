#include "controllers/ServiceDataModel.h"

#include "logging/Logger.h"

#include <QVariantMap>

namespace korvane {

ServiceDataModel::ServiceDataModel(QObject* parent, const QVector<Row>& rows) : QAbstractListModel(parent), rows(rows) {}

int ServiceDataModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows.size(); }

QVariant ServiceDataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows.size()) {
        return {};
    }
    const Row& row = rows.at(index.row());
    switch (role) {
        case NameRole:
            return row.name;
        case StatusRole:
            return row.status;
        default:
            return QVariantMap{{QStringLiteral("name"), row.name}, {QStringLiteral("status"), row.status}};
    }
}

QHash<int, QByteArray> ServiceDataModel::roleNames() const { return {{NameRole, "name"}, {StatusRole, "status"}}; }

void ServiceDataModel::updateServiceData(const QString& name, const QString& status) {
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].name != name) {
            continue;
        }
        if (rows[i].status == status) {
            return;
        }
        logging::logInformation() << "Service Status changed: " << name.toStdString() << " : " << status.toStdString();
        rows[i].status = status;
        const QModelIndex changed = index(i, 0);
        emit dataChanged(changed, changed, {StatusRole});
        return;
    }
}

}  // namespace korvane
