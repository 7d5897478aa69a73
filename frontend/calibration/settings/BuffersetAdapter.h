#pragma once

#include "frontend/calibration/settings/BufferListModel.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <QAbstractListModel>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace korvane::clients {
class PhCalibrationServiceClient;
}

// One pH buffer set for the pages, with its member buffers read from the backend when filled;
// during a pH calibration it hands the step reports to its members.
class BuffersetAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString buffersetName READ buffersetName CONSTANT)
    Q_PROPERTY(bool isSystem READ isSystem CONSTANT)
    Q_PROPERTY(BufferListModel* buffers READ buffers CONSTANT)
    Q_PROPERTY(QString uuid READ uuid NOTIFY uuidChanged)
    Q_PROPERTY(QString uuidVersion READ uuidVersion CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    explicit BuffersetAdapter(QObject* parent = nullptr);

    // Keeps the set and reads each member's current version; a member that cannot be read is an
    // empty buffer in its place.
    void setBufferset(const proto::korvane::ds::phcal::PhBufferset& bufferset,
                      korvane::clients::PhCalibrationServiceClient& client);
    // The same with the members read already (readMembers, safe on a worker thread).
    void setBufferset(const proto::korvane::ds::phcal::PhBufferset& bufferset,
                      const std::vector<proto::korvane::ds::phcal::PhBuffer>& buffers);
    static std::vector<proto::korvane::ds::phcal::PhBuffer> readMembers(
        const proto::korvane::ds::phcal::PhBufferset& bufferset, korvane::clients::PhCalibrationServiceClient& client);
    proto::korvane::ds::phcal::PhBufferset phBufferset() const { return bufferset; }
    std::shared_ptr<BufferListModel> bufferModel() const { return members; }
    void updateCalibStatus(int status, double assumedValue, double calibValue);
    void resetCalibState();
    // True while no member has finished a step.
    Q_INVOKABLE bool isFirstCalibrationStep() const;

    QString buffersetName() const { return QString::fromStdString(bufferset.header().name()); }
    bool isSystem() const { return bufferset.predefined(); }
    BufferListModel* buffers() const { return members.get(); }
    QString uuid() const { return QString::fromStdString(bufferset.header().itemuuid()); }
    QString uuidVersion() const { return QString::fromStdString(bufferset.header().itemversionuuid()); }
    QString version() const { return QString::fromStdString(bufferset.header().version()); }

signals:
    void uuidChanged();

private:
    proto::korvane::ds::phcal::PhBufferset bufferset;
    std::shared_ptr<BufferListModel> members = std::make_shared<BufferListModel>();
};

Q_DECLARE_METATYPE(BuffersetAdapter*)

// The pH buffer sets, one adapter per row in the order given.
class BuffersetListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { BuffersetRole = Qt::UserRole + 1, UuidRole, UuidVersionRole, VersionRole, NameRole, IsSysRole };

    BuffersetListModel();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The role of "bufferset", "name" or "isSys"; 0 for any other text.
    Q_INVOKABLE int modelRoleNameStrToEnum(const QString& modelRoleName) const;
    // Whether another buffer set (another uuid) has the name, letter case aside.
    Q_INVOKABLE bool checkIfBuffersetNameExists(const QString& buffersetName, const QString& buffersetUuid) const;

    void setBuffersets(const std::vector<proto::korvane::ds::phcal::PhBufferset>& buffersets,
                       korvane::clients::PhCalibrationServiceClient& client);
    // The first set of exactly that name, else the first row, else a new empty adapter.
    std::shared_ptr<BuffersetAdapter> buffersetByName(const QString& name) const;
    void removeBufferset(const QString& uuid);
    const std::vector<std::shared_ptr<BuffersetAdapter>>& buffersets() const { return rows; }

signals:
    void buffersetSelected(QString name);

private:
    std::vector<std::shared_ptr<BuffersetAdapter>> rows;
    QHash<QString, int> roleNumbers;
};
