/*
 * Reads the wired network's settings from the backend, keeps them in one message and rebuilds a
 * list of one network from it. The periodic timer and a successful write both go through
 * fetchBackendData, so the list follows what the backend reports rather than what was typed. The
 * address getters read the kept message, not the list.
 */
#include "frontend/core/features/communication/NetworkAdapterController.h"

#include "frontend/core/features/session/SessionManagerController.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "logging/Logger.h"

using korvane::logging::logDebug;
using korvane::logging::logError;

// Without a session there is no user management, and writes then go out without a user id. The
// timer is only prepared here; it runs from startPeriodicRefresh on.
NetworkAdapterController::NetworkAdapterController(QObject* parent, SessionManagerController* session,
                                                   std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                                   std::shared_ptr<INetworkServiceClient> networkClient)
    : BaseController(QStringLiteral("NetworkAdapterController"), parent, std::move(auditTrailClient)),
      userManagement(session ? session->userManagementController() : nullptr),
      networkClient(std::move(networkClient)),
      model(std::make_unique<NetworkListModel>()),
      timer(new QTimer(this)) {
    timer->setInterval(kRefreshIntervalMs);
    connect(timer, &QTimer::timeout, this, &NetworkAdapterController::onPeriodicRefreshTimer);
}

// The argument is ignored: each call asks the backend. The result is true and the fetched flag is
// set even after a failure, which shows only in the log, so callers cannot tell from either that
// the settings are fresh.
bool NetworkAdapterController::fetchBackendData(bool) {
    logDebug() << "NetworkAdapterController::fetchBackendData";
    proto::korvane::ds::appsettings::NetworkSettingsResponse reply;
    // A missing client counts as a failed delivery.
    const bool delivered = networkClient && networkClient->GetNetworkSettings(&reply);
    if (delivered && reply.status().successfull()) {
        settings = reply.network_settings();
        logDebug() << "NetworkAdapterController::Fetched Network Settings:" << "IP:" << settings.ip_address()
                   << "Gateway:" << settings.gateway() << "Netmask:" << settings.subnetmask() << "dns:" << settings.dns()
                   << "DHCP:" << (settings.dhcp_status() ? "true" : "false") << "MAC:" << settings.mac_address();
    } else {
        logError() << "NetworkAdapterController::fetchBackendData failed";
        // A refused reply may still carry settings, which are then taken. Without them the former
        // ones stay, or empty ones before the first success.
        if (reply.has_network_settings()) settings = reply.network_settings();
    }
    updateNetworkListModelFromSettings();
    setIsBackendDataFetched(true);
    return true;
}

void NetworkAdapterController::updateNetworkListModelFromSettings() {
    logDebug() << "NetworkAdapterController::updateNetworkListModelFromSettings";
    // A new object for every fetch: setNetworks deletes the previous one, so a NetworkAdapter
    // pointer must not be kept across fetches.
    auto* network = new NetworkAdapter(this, QStringLiteral("eth0"), QString::fromStdString(settings.ip_address()),
                                       QString::fromStdString(settings.gateway()),
                                       QString::fromStdString(settings.subnetmask()), settings.dhcp_status(),
                                       QString::fromStdString(settings.dns()));
    model->setNetworks({network});
    emit networksListChanged();
}

bool NetworkAdapterController::updateNetworkSetting(bool dhcpEnabled, const QString& ipAddress, const QString& netmask,
                                                    const QString& gateway, const QString& dns) {
    logDebug() << "NetworkAdapterController::updateNetworkSetting";
    proto::korvane::ds::appsettings::NetworkSettings request;
    request.set_ip_address(ipAddress.toStdString());
    request.set_gateway(gateway.toStdString());
    request.set_subnetmask(netmask.toStdString());
    request.set_dns(dns.toStdString());
    request.set_dhcp_status(dhcpEnabled);
    // The acting user, whom the backend checks.
    if (userManagement) request.mutable_header()->set_createdbyuseruuid(userManagement->currentUserUuid().toStdString());
    proto::korvane::ds::status::RequestStatus status;
    // Client, delivery and the backend's own status must all be good, checked in this order;
    // otherwise the kept settings and the list stay untouched.
    if (networkClient && networkClient->SetNetworkSettings(request, &status) && status.successfull()) {
        // Reads the settings back so that the list shows them without waiting for the timer. The
        // result is true whatever this read brings.
        fetchBackendData(false);
        return true;
    }
    logError() << "NetworkAdapterController: Failed to update network settings.";
    return false;
}

void NetworkAdapterController::startPeriodicRefresh() {
    logDebug() << "NetworkAdapterController::startPeriodicRefresh - interval:" << kRefreshIntervalMs << "ms";
    // Calling this while the timer runs starts a full interval anew; there is never a second
    // timer.
    timer->stop();
    timer->setInterval(kRefreshIntervalMs);
    timer->start();
}

void NetworkAdapterController::stopPeriodicRefresh() {
    logDebug() << "NetworkAdapterController::stopPeriodicRefresh";
    // The last fetched settings and list remain in place.
    timer->stop();
}

void NetworkAdapterController::onPeriodicRefreshTimer() {
    logDebug() << "NetworkAdapterController::onPeriodicRefreshTimer - fetching backend data";
    fetchBackendData(false);
}

// Empty until a fetch has brought settings.
QString NetworkAdapterController::ipAddress() const { return QString::fromStdString(settings.ip_address()); }

// The MAC address is not part of a NetworkAdapter, so it is read here instead of from the list.
QString NetworkAdapterController::macAddress() const { return QString::fromStdString(settings.mac_address()); }
