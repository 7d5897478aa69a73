/*
 * Presents the networks as a flat list with one role per setting. The model owns the objects it is
 * given and swaps them as a whole inside a model reset.
 */
#include "frontend/core/features/communication/NetworkListModel.h"

// Rows have no children, so a valid parent gives 0.
int NetworkListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : networks.size(); }

QVariant NetworkListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= networks.size()) return {};
    const NetworkAdapter* network = networks.at(index.row());
    switch (role) {
    case NetworkNameRole: return network->name();
    case IpAddressRole: return network->ipAddress();
    case GatewayRole: return network->gateway();
    case NetmaskRole: return network->netmask();
    case DhcpEnabledRole: return network->dhcpEnabled();
    case DnsRole: return network->dns();
    default: return {};
    }
}

QHash<int, QByteArray> NetworkListModel::roleNames() const {
    // The names under which QML delegates read the roles.
    return {{NetworkNameRole, "networkName"}, {IpAddressRole, "ipAddress"}, {GatewayRole, "gateway"},
            {NetmaskRole, "netmask"},         {DhcpEnabledRole, "dhcpEnabled"}, {DnsRole, "dns"}};
}

// Takes over the objects in the list. None may already be in the model, since the old ones are
// deleted before the new list is stored.
void NetworkListModel::setNetworks(const QList<NetworkAdapter*>& list) {
    beginResetModel();
    qDeleteAll(networks);
    networks = list;
    endResetModel();
}
