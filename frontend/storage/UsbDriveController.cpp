#include "frontend/storage/UsbDriveController.h"

#include "clients/SystemServiceClient.h"
#include "logging/Logger.h"

#include <exception>

using namespace korvane::logging;

UsbDriveController::UsbDriveController() : UsbDriveController(std::make_unique<korvane::clients::SystemServiceClient>()) {}

UsbDriveController::UsbDriveController(std::unique_ptr<korvane::clients::ISystemServiceClient> systemClient)
    : client(std::move(systemClient)), model(std::make_shared<UsbDriveListModel>()) {}

UsbDriveController::~UsbDriveController() = default;

std::string UsbDriveController::getUsbDriveName(const std::string& mountPath) {
    try {
        const std::string::size_type slash = mountPath.find_last_of('/');
        const std::string last = slash == std::string::npos ? mountPath : mountPath.substr(slash + 1);
        const std::string::size_type dot = last.find_last_of('.');
        if (dot == std::string::npos || dot == 0) return last;
        return last.substr(0, dot);
    } catch (const std::exception&) {
        logError() << "Exception at getUsbDriveName !";
        return {};
    }
}

void UsbDriveController::makeUsbDriveModelList() {
    proto::korvane::ds::common::FsPathsResponse reply;
    if (!client || !client->GetAttachedUsbStorageDeviceMountPaths(&reply) || !reply.status().successfull()) {
        logWarning() << "No Usb mounted: grpc client service failed !";
        return;
    }
    std::vector<UsbDriveListModel::Drive> found;
    for (const auto& path : reply.paths()) found.emplace_back(getUsbDriveName(path.path()), path.path());
    if (found.empty()) {
        if (drives.size() == 1 && drives.front() == UsbDriveListModel::Drive{}) return;
        logInformation() << "No Usb mounted !";
        found.emplace_back();
    }
    // Any changed row publishes the whole list again.
    if (found == drives) return;
    drives = std::move(found);
    model->setDrives(drives);
    emit usbDrivesChanged();
}

QList<QPair<QString, QString>> UsbDriveController::usbDriveLocations() {
    makeUsbDriveModelList();
    QList<QPair<QString, QString>> found;
    for (const auto& [name, path] : drives) {
        if (!path.empty()) found.append({QString::fromStdString(name), QString::fromStdString(path)});
    }
    return found;
}
