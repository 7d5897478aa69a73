#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVector>

namespace korvane {

// The launched units with their status texts, one row per unit in launch order.
class ServiceDataModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Row {
        QString name;
        QString status;
    };
    enum Roles { NameRole = Qt::UserRole + 1, StatusRole };

    ServiceDataModel(QObject* parent, const QVector<Row>& rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    // Sets the status of the first row of that name; no row, or the same status, changes nothing.
    void updateServiceData(const QString& name, const QString& status);

private:
    QVector<Row> rows;
};

}  // namespace korvane
