/*
 * Keeps the network settings in the system and in the settings store in step. A read asks the
 * system first, then the store, and reports a mismatch as an error. A change is checked, written
 * to the system, then to the store, and the system is set back if the store refuses. A sync goes
 * one way, from store to system. One mutex spans each operation, so no other operation of this
 * manager gets between its steps.
 */
#include "network/NetworkManager.h"

#include "constants/UserManagementDefaults.h"
#include "datastructures/NetworkSettingsCheck.h"
#include "logging/Logger.h"
#include "utils/grpc/BaseGrpcService.h"

namespace korvane::network {

namespace {

using utils::grpc::setStatusErrorTextAndLog;

// Callers pass the error text of the failed system or store call as debug info, or an empty string
// where there is none.
void reportWithCode(NetworkManager::RequestStatus* status, int code, const std::string& debugInfo,
                    const std::string& text) {
    status->mutable_error()->set_code(code);
    status->mutable_error()->set_debuginfo(debugInfo);
    setStatusErrorTextAndLog(status, text);
}

bool differForSync(const NetworkManager::NetworkSettings& stored, const NetworkManager::NetworkSettings& system) {
    return stored.dhcp_status() != system.dhcp_status() || stored.ip_address() != system.ip_address() ||
           (stored.has_gateway() && stored.gateway() != system.gateway());
}

}  // namespace

NetworkManager::NetworkManager(std::shared_ptr<NetworkDatabaseInterface> d, NetworkSettings defaultSettings,
                               std::shared_ptr<clients::ISystemServiceClient> s,
                               std::shared_ptr<const usermanagement::ActingUserCheck> a)
    : database(std::move(d)),
      defaults(std::move(defaultSettings)),
      systemService(std::move(s)),
      actingUser(std::move(a)) {}

void NetworkManager::GetNetworkSettings(NetworkSettingsResponse* reply) {
    std::lock_guard<std::mutex> lock(mutex);
    RequestStatus* status = reply->mutable_status();
    NetworkSettingsResponse system;
    // False means the call itself failed; a call that got through can still report a failed
    // operation, which is checked next. Both give the same code and differ in text.
    if (!systemService->GetNetworkSettings(&system)) {
        return reportWithCode(status, NETWORK_SYSTEM_READ_FAILED, "",
                              "Failed to get network settings from system: grpc communication error.");
    }
    if (!system.status().successfull()) {
        return reportWithCode(status, NETWORK_SYSTEM_READ_FAILED, system.status().error().text(),
                              "Failed to get network settings from system: operation failed.");
    }
    NetworkSettingsResponse stored;
    database->GetNetworkSettings(&stored);
    if (!stored.status().successfull()) {
        return reportWithCode(status, NETWORK_STORE_READ_FAILED, stored.status().error().text(),
                              "Failed to get network settings from db: operation failed.");
    }
    const NetworkSettings& d = stored.network_settings();
    const NetworkSettings& s = system.network_settings();
    std::string mismatch;
    if (d.dhcp_status() != s.dhcp_status()) {
        mismatch = "Difference in network settings from system and db. (dhcp status)";
    } else if (!d.dhcp_status() && d.ip_address() != s.ip_address()) {
        mismatch = "Network settings from system and db are different. (ip address)";
    }
    *reply->mutable_network_settings() = d;
    if (!mismatch.empty()) {
        reply->mutable_network_settings()->set_mac_address(s.mac_address());  // the system's, also when it has none
        return reportWithCode(status, NETWORK_SETTINGS_DIFFER, "", mismatch);
    }
    // Fields set in the system's record overwrite the stored ones; fields it leaves unset keep
    // their stored value.
    reply->mutable_network_settings()->MergeFrom(s);
    status->set_successfull(true);
}

void NetworkManager::SetNetworkSettings(const NetworkSettings& request, RequestStatus* reply) {
    // The check is handed the reply as well; on a refusal nothing is added here, and neither
    // system nor store is touched.
    if (actingUser->permits(request.header().createdbyuseruuid(), constants::PERMISSION_COMMUNICATION_NAME, reply))
        applyNetworkSettings(request, reply);
}

void NetworkManager::applyNetworkSettings(const NetworkSettings& request, RequestStatus* reply) {
    std::lock_guard<std::mutex> lock(mutex);
    if (const auto error = datastructures::networkSettingsRequestError(request))
        return setStatusErrorTextAndLog(reply, *error);
    // What the system goes back to when the store cannot record the change. A record that
    // cannot be read does not hold the change up: the new version replaces it.
    NetworkSettingsResponse stored;
    database->GetNetworkSettings(&stored);
    const bool undoable = stored.status().successfull();
    if (!systemService->SetNetworkSettings(request, reply) || !reply->successfull())
        return setStatusErrorTextAndLog(reply, "Failed to set network settings to system.");
    // The reply still carries the system's success. Without this reset, a store that left the
    // status untouched would pass for one that had recorded the change.
    reply->clear_error();
    reply->set_successfull(false);
    database->UpdateNetworkSettings(request, reply);
    if (reply->successfull()) return;
    setStatusErrorTextAndLog(reply, "Failed to update network settings to db.");
    if (!undoable) return;
    // The undo gets a status of its own, so the reply keeps the store's failure even if the undo
    // succeeds; a failed undo is just logged.
    RequestStatus undone;
    if (!systemService->SetNetworkSettings(stored.network_settings(), &undone) || !undone.successfull())
        logging::logError() << "Failed to set the stored network settings back to system.";
}

void NetworkManager::SetNetworkSettingsToDefault(RequestStatus* reply) { applyNetworkSettings(defaults, reply); }

bool NetworkManager::SyncNetworkSettingsToSystem() {
    std::lock_guard<std::mutex> lock(mutex);
    NetworkSettingsResponse stored;
    database->GetNetworkSettings(&stored);
    if (!stored.status().successfull()) {
        logging::logError() << "Failed to get network settings from db: " << stored.status().error().text();
        return false;
    }
    NetworkSettingsResponse system;
    if (!systemService->GetNetworkSettings(&system)) {
        logging::logError() << "Failed to get network settings from system: grpc communication error.";
        return false;
    }
    if (!system.status().successfull()) {
        logging::logError() << "Failed to get network settings from system: " << system.status().error().text();
        return false;
    }
    if (!differForSync(stored.network_settings(), system.network_settings())) {
        logging::logDebug() << "Network settings from system and db are same. No need to sync.";
        return true;
    }
    logging::logDebug() << "Network settings from system and db are different. Syncing db settings to system.";
    RequestStatus pushed;
    // The whole stored record is pushed, not just the fields that differ.
    if (!systemService->SetNetworkSettings(stored.network_settings(), &pushed)) {
        logging::logError() << "Failed to set network settings to system: grpc communication error.";
        return false;
    }
    if (!pushed.successfull()) {
        logging::logError() << "Failed to set network settings to system: " << pushed.error().text();
        return false;
    }
    return true;
}

}  // namespace korvane::network
