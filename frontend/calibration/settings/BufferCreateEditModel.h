#pragma once

#include "frontend/calibration/settings/BufferAdapter.h"

#include "korvane_datastructures_phcalibration.pb.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The editor of one own pH buffer (or the view of a predefined one): its name, version, the
// reference temperature and the point rows. Apply checks the rows and hands the finished
// message to the pH setting controller, which answers through checkState.
class BufferCreateEditModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString bufferName READ bufferName WRITE setBufferName NOTIFY bufferNameChanged)
    Q_PROPERTY(QString bufferVersion READ bufferVersion WRITE setBufferVersion NOTIFY bufferVersionChanged)
    Q_PROPERTY(int refTempIndex READ refTempIndex WRITE setRefTempIndex NOTIFY refTempIndexChanged)

public:
    enum BufferReponseState {
        BUFFER_CREATE_SUCCESS = 0,
        BUFFER_REF_PH_TEMP_VALUE = 1,
        BUFFER_NO_TEMP_VALUE = 2,
        BUFFER_NO_PH_VALUE = 3,
        BUFFER_NO_NAME = 4,
        BUFFER_CREATE_FAILED = 5,
        BUFFER_UPDATE_SUCCESS = 6,
        BUFFER_UPDATE_FAILED = 7,
        BUFFER_DUPLICATE_TEMP_VALUE = 8,
        BUFFER_NAME_ALREADY_EXISTS = 9,
        BUFFER_DELETE_SUCCESS = 10,
        BUFFER_DELETE_FAILED = 11,
        BUFFER_WHITESPACE_NAME = 12,
        BUFFER_NO_CHANGES = 13,
    };
    Q_ENUM(BufferReponseState)

    static constexpr int BufferPointRole = Qt::UserRole + 1;

    BufferCreateEditModel();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString bufferName() const { return m_bufferName; }
    void setBufferName(const QString& name);
    QString bufferVersion() const { return m_bufferVersion; }
    void setBufferVersion(const QString& version);
    int refTempIndex() const { return m_refTempIndex; }
    void setRefTempIndex(int index);

    Q_INVOKABLE void addNewBufferPoint();
    Q_INVOKABLE void removeEntry(int index);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE QStringList refTempDataModel() const { return refTempList; }
    Q_INVOKABLE int refTempDataModelIndex() const;
    Q_INVOKABLE void applyClicked(bool create);

    void loadBufferForInfoEdit(BufferAdapter* buffer);
    void reportResponseState(BufferReponseState state);
    const std::vector<std::shared_ptr<BufferPointAdapter>>& points() const { return rows; }

signals:
    void checkState(BufferCreateEditModel::BufferReponseState state, int index);
    void bufferNameChanged();
    void refTempIndexChanged();
    void createNewBuffer(proto::korvane::ds::phcal::PhBuffer buffer);
    void editBuffer(proto::korvane::ds::phcal::PhBuffer buffer);
    void readSpecificPhBufferData(QString bufferUuid);
    void bufferVersionChanged();

private:
    bool hasChanges() const;
    // The chosen reference temperature's text; an index naming no choice counts as 25 °C.
    QString chosenRefTemp() const;
    void setDefaultRows();
    void sortRowsByTemperature();
    void requestStoredBuffer();

    QString m_bufferName;
    std::vector<std::shared_ptr<BufferPointAdapter>> rows;
    int m_refTempIndex = 1;
    const QStringList refTempList{QStringLiteral("20"), QStringLiteral("25")};
    BufferAdapter storedBuffer;
    QString m_bufferVersion;
};

Q_DECLARE_METATYPE(proto::korvane::ds::phcal::PhBuffer)
