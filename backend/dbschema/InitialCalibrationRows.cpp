/*
 * Writes the default pH, oxygen, device and calibration result records through their management
 * layers, each built on a shared handle of the update connection. The pH rows come from the buffer
 * catalogue, the others from the project configuration. A refused write of the latter passes
 * through require, which throws and so keeps the rows after it from being tried.
 */
#include "dbschema/InitialCalibrationRows.h"

#include <QUuid>
#include <stdexcept>
#include <string>

#include "dbcore/SchemaUpdaterBase.h"
#include "dblayer/DbCalibrationManagement.h"
#include "dblayer/DbO2CalibrationManagement.h"
#include "dblayer/DbSenorSettingManagement.h"
#include "dblayer/PredefinedBufferCatalogue.h"
#include "logging/Logger.h"
#include "projectconfig/TessaroProjectConfig.h"

namespace korvane::tessaro::dblayer {

namespace {

using RequestStatus = proto::korvane::ds::status::RequestStatus;

// Throws failureText when the write failed, after the error and debug lines under logPrefix
// (none when logPrefix is empty).
void require(const RequestStatus& status, const std::string& logPrefix, const std::string& failureText) {
    if (status.successfull()) return;
    // The sensor row passes an empty prefix, so its failure shows only as the exception's text and
    // the status's own details are not logged.
    if (!logPrefix.empty()) {
        logging::logError() << logPrefix << status.error().text();
        logging::logDebug() << logPrefix << status.error().debuginfo();
    }
    throw std::runtime_error(failureText);
}

// Text that is no UUID yields a null QUuid instead of an error, so the configured identifiers must
// be well formed.
QUuid uuidOf(const std::string& text) { return QUuid::fromString(QString::fromStdString(text)); }

}  // namespace

void writePredefinedPhRows(const QSqlDatabase& updateConnection) {
    korvane::dblayer::DbPhCalibrationManagement layer(dbcore::SchemaUpdaterBase::shareConnection(updateConnection));
    // No status is checked at this level, so a failure in the catalogue stops the step only by
    // leaving this call as an exception.
    korvane::dblayer::DbPhCalibrationManagementUtils::InsertPredefinedBuffersAndSettings(layer);
}

void writeDefaultO2CalibrationRow(const QSqlDatabase& updateConnection) {
    korvane::dblayer::DbO2CalibrationManagement layer(dbcore::SchemaUpdaterBase::shareConnection(updateConnection));
    const auto setting = projectconfig::TessaroProjectConfig().getO2CalibrationSetting();
    logging::logInformation() << "Database: inserting default o2calibration.";
    proto::korvane::ds::common::CreateUpateResponse response;
    // The row takes the item and version identifiers of the configured default, not new ones.
    layer.InsertO2CalibrationSetting(*setting, &response, uuidOf(setting->header().itemuuid()),
                                     uuidOf(setting->header().itemversionuuid()));
    require(response.status(), "Db Error: while inserting default o2Calibration:  ",
            "Error: while inserting default o2Calibration.");
}

void writeDefaultDeviceRows(const QSqlDatabase& updateConnection) {
    projectconfig::TessaroProjectConfig config;
    korvane::dblayer::DbSenorSettingManagement sensors(dbcore::SchemaUpdaterBase::shareConnection(updateConnection));
    logging::logInformation() << "Database: inserting  default sensor setting";
    proto::korvane::ds::common::CreateUpateResponse added;
    // Unlike the oxygen setting, the device gets two new identifiers on each run.
    sensors.AddAKnownSensor(*config.getSensorSettings(), &added, QUuid::createUuid(), QUuid::createUuid());
    require(added.status(), "", "Error: while inserting default sensor setting.");

    // Reached only once the device row is accepted, since require throws otherwise. Keep this
    // order: the calibration results table has a column that relates a result to a known device.
    korvane::dblayer::DbCalibrationManagement results(dbcore::SchemaUpdaterBase::shareConnection(updateConnection));
    logging::logInformation() << "Database: inserting default calibration result";
    RequestStatus status;
    results.AddNewCalibrationResult(*config.getCalibrationResult(), &status);
    require(status, "Db Error: while inserting default calibration result:  ",
            "Error: while inserting default calibration result.");
}

}  // namespace korvane::tessaro::dblayer
