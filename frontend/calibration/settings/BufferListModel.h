#pragma once

#include "frontend/calibration/settings/BufferAdapter.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <QAbstractListModel>
#include <QString>

#include <memory>
#include <vector>

// A list of pH buffers, one shared adapter per row: the controller's active buffers, or the
// members of one buffer set, whose rows then follow a running pH calibration step by step.
class BufferListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString nextCalibBuffer READ nextCalibBuffer NOTIFY nextCalibBufferChanged)

public:
    enum Roles {
        BufferRole = Qt::UserRole + 1,
        UuidRole,
        UuidVersionRole,
        VersionRole,
        NameRole,
        IsSysRole,
        DefaultValueRole,
        DefaultTempRole,
        DefaultIndexRole,
        IsCalibRunningRole,
    };

    BufferListModel();
    // Shares the very adapters given.
    explicit BufferListModel(std::vector<std::shared_ptr<BufferAdapter>> buffers);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The reference pH of the next buffer to calibrate, with three decimals; empty after the last.
    QString nextCalibBuffer() const;
    // Whether another buffer (another uuid) has the name, letter case aside.
    Q_INVOKABLE bool checkIfBufferNameExists(const QString& bufferName, const QString& bufferUuid) const;

    void setBuffers(const std::vector<proto::korvane::ds::phcal::PhBuffer>& buffers);
    void updateBuffer(const QString& uuid, const proto::korvane::ds::phcal::PhBuffer& buffer);
    void removeBuffer(const QString& uuid);
    // The row's adapter, or a new empty one outside the list.
    std::shared_ptr<BufferAdapter> bufferAt(int index) const;
    const std::vector<std::shared_ptr<BufferAdapter>>& buffers() const { return rows; }
    // Hands a step report to the first buffer whose reference pH lies within 0.01 of the assumed
    // value; after a success the next buffer is the one after it, a failure keeps it.
    void updateCalibStatus(int status, double assumedValue, double calibValue);
    void resetCalibState();
    int nextCalibIndex() const { return nextIndex; }

signals:
    void nextCalibBufferChanged();

private:
    int rowOf(const QString& uuid) const;

    std::vector<std::shared_ptr<BufferAdapter>> rows;
    int nextIndex = 0;
};
