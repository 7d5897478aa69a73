/*
 * Hands calls from gRPC threads to the controllers by invoking their signals by name as queued
 * calls, so the signals are emitted in the controllers' own thread. An import's request travels
 * beside its signal through expectImport(), a notification's fields travel as signal arguments,
 * and a reset needs the signal alone.
 */
#include "grpc/MasterServiceRequestHandler.h"

#include "controllers/DeviceResetController.h"
#include "controllers/ServiceNotificationController.h"
#include "controllers/SystemImportController.h"
#include "logging/Logger.h"

#include <QMetaObject>

using korvane::logging::logDebug;
using korvane::logging::logWarning;

MasterServiceRequestHandler::MasterServiceRequestHandler(korvane::SystemImportController* systemImport,
                                                         korvane::DeviceResetController* deviceReset,
                                                         korvane::ServiceNotificationController* serviceNotification)
    : systemImport(systemImport), deviceReset(deviceReset), serviceNotification(serviceNotification) {}

void MasterServiceRequestHandler::handleImportDatabase(
    const proto::korvane::ds::datatransfer::DataImportRequest& request) {
    logDebug() << "Received DATABASE IMPORT REQUEST from file " << request.datalocation();
    // The request is stored before the signal is posted. In the other order the main thread could
    // handle the signal first and find no request waiting.
    if (systemImport) systemImport->expectImport(request);
    QMetaObject::invokeMethod(systemImport, "systemDatabaseImportRequested", Qt::QueuedConnection);
}

void MasterServiceRequestHandler::handleResetDevice(
    const proto::korvane::ds::devicereset::DeviceResetRequest& request) {
    const int type = request.resettype();
    logDebug() << "Received Device Reset request " << type;
    // The type is checked here because the signal carries no argument, so its receiver could not
    // tell a factory reset from another type.
    if (type != proto::korvane::ds::devicereset::kFactoryReset) {
        logWarning() << "Device reset type " << type << " not supported";
        return;
    }
    QMetaObject::invokeMethod(deviceReset, "deviceFactorResetRequested", Qt::QueuedConnection);
}

void MasterServiceRequestHandler::handleServiceStatusNotification(
    const proto::korvane::ds::servicenotification::ServiceStatusNotification& notification) {
    logDebug() << "Received status notification: " << notification.title();
    if (!serviceNotification) {
        logWarning() << "No service notification controller registered, dropping notification: "
                     << notification.title();
        return;
    }
    // The queued call keeps its own copies of the arguments, so they outlive the gRPC message they
    // were made from.
    QMetaObject::invokeMethod(serviceNotification, "serviceStatusNotified", Qt::QueuedConnection,
                              Q_ARG(int, notification.severity()),
                              Q_ARG(QString, QString::fromStdString(notification.title())),
                              Q_ARG(QString, QString::fromStdString(notification.message())));
}
