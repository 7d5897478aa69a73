/*
 * Connects the network settings page's calls to the backend: settings come in by fetch, on demand
 * or by timer, and appear as a list model, while changes go out as one complete set. The model
 * object stays the same for the controller's lifetime; only its content is replaced.
 */
#pragma once

#include "frontend/clients/NetworkServiceClient.h"
#include "frontend/core/features/communication/NetworkListModel.h"
#include "frontend/core/services/BaseController.h"

#include <QTimer>

#include <memory>

class SessionManagerController;
class UserMangementController;

// The wired network's settings as the backend holds them, listed as the one network "eth0".
class NetworkAdapterController : public korvane::frontend::BaseController {
    Q_OBJECT
    Q_PROPERTY(NetworkListModel* networksList READ networksList NOTIFY networksListChanged)

public:
    // One read per second while the refresh runs.
    static constexpr int kRefreshIntervalMs = 1000;

    // The acting user of a write is the session's logged-in user; the backend checks it.
    NetworkAdapterController(QObject* parent, SessionManagerController* session,
                             std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                             std::shared_ptr<INetworkServiceClient> networkClient);

    NetworkListModel* networksList() const { return model.get(); }
    const QTimer& refreshTimer() const { return *timer; }

    Q_INVOKABLE bool fetchBackendData(bool force) override;
    // Lets QML call the fetch without an argument.
    Q_INVOKABLE bool fetchBackendData() { return fetchBackendData(false); }
    Q_INVOKABLE bool updateNetworkSetting(bool dhcpEnabled, const QString& ipAddress, const QString& netmask,
                                          const QString& gateway, const QString& dns);
    Q_INVOKABLE void startPeriodicRefresh();
    Q_INVOKABLE void stopPeriodicRefresh();
    Q_INVOKABLE QString ipAddress() const;
    Q_INVOKABLE QString macAddress() const;

public slots:
    // The list holds backend values and a fixed name, so a language change leaves nothing to
    // rebuild.
    void onLanguageChanged() override {}

signals:
    // Emitted after every fetch, even when no value changed.
    void networksListChanged();

private slots:
    void onPeriodicRefreshTimer();

private:
    void updateNetworkListModelFromSettings();

    // Taken from the session, not owned, and null when there is none.
    UserMangementController* userManagement;
    std::shared_ptr<INetworkServiceClient> networkClient;
    proto::korvane::ds::appsettings::NetworkSettings settings;
    std::unique_ptr<NetworkListModel> model;
    // Owned through its QObject parent, this controller.
    QTimer* timer;
};
