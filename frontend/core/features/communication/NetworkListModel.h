#pragma once

#include "frontend/core/features/communication/NetworkAdapter.h"

#include <QAbstractListModel>
#include <QList>

// The networks of the list page, one record each; the model owns its records.
class NetworkListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles {
        NetworkNameRole = Qt::UserRole + 1,
        IpAddressRole,
        GatewayRole,
        NetmaskRole,
        DhcpEnabledRole,
        DnsRole
    };

    explicit NetworkListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}
    ~NetworkListModel() override { qDeleteAll(networks); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every record inside one reset; the old records are deleted.
    void setNetworks(const QList<NetworkAdapter*>& list);

private:
    QList<NetworkAdapter*> networks;
};
