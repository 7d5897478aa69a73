#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariantList>

// One labelled line of a calibration's details.
struct SensorCalibrationInfoItem {
    QString key;
    QString value;
};

// The calibration report's two-column list of a calibration's details ("key" and "value" rows).
class SensorCalibrationInfoModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { KeyRole = Qt::UserRole + 1, ValueRole };

    explicit SensorCalibrationInfoModel(QObject* parent = nullptr);

    // Reloads from the source's invokable getData (a list of maps); an element without an entry
    // gives an empty text. A null source or a failed call keeps the rows.
    Q_INVOKABLE void loadFromSource(QObject* adaptor);
    // Reloads from the list; elements without both entries are dropped.
    Q_INVOKABLE void setFromVariantList(const QVariantList& list);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SensorCalibrationInfoItem> rows;
};
