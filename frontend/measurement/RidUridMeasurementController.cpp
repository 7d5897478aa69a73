#include "frontend/measurement/RidUridMeasurementController.h"

#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/measurement/RidUridMethodSettingController.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <QDateTime>

#include <cmath>
#include <numeric>

using korvane::logging::logError;

namespace korvane::frontend {

namespace mpb = proto::korvane::ds::measurement;

namespace {

std::string general(double value) { return QString::asprintf("%g", value).toStdString(); }

}  // namespace

RidUridMeasurementController::RidUridMeasurementController(
    UserMangementController* users, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    korvane::frontend::sensors::SensorListController* list, RidUridMethodSettingController* settingsController,
    QObject* parent)
    : BaseController(QStringLiteral("RidUridMeasurementController"), parent, std::move(auditTrailClient)),
      userManagement(users),
      sensorList(list),
      settings(settingsController),
      client(std::make_unique<VexMeasurementResultsServiceClient>(korvane::utils::grpc::backendTarget())) {}

RidUridMeasurementController::~RidUridMeasurementController() = default;

bool RidUridMeasurementController::fetchBackendData(bool) { return true; }

void RidUridMeasurementController::setRunning(bool value) {
    if (running == value) return;
    running = value;
    emit measurementRunningChanged();
}

void RidUridMeasurementController::setOur(double value) {
    if (our == value) return;
    our = value;
    emit ourValueChanged();
}

void RidUridMeasurementController::setSour(double value) {
    if (sour == value) return;
    sour = value;
    emit sourValueChanged();
}

bool RidUridMeasurementController::resetController() {
    setRunning(false);
    setOur(0.0);
    setSour(0.0);
    return true;
}

void RidUridMeasurementController::startMeasurement(const QString& sensor_uuid) {
    doValues.clear();
    temperatures.clear();
    elapsed.start();
    setRunning(true);
    if (!sensorList) return;
    if (auto sensor = sensorList->connectedSensorModel()->findSensorByUuid(sensor_uuid))
        sensor->setAutoReadStartTime(QDateTime::currentDateTime().toString(Qt::ISODate).left(19));
}

qint64 RidUridMeasurementController::restartElapsedTimer() {
    if (elapsed.isValid()) return elapsed.restart();
    elapsed.start();
    return 0;
}

void RidUridMeasurementController::addMeasurementValue(double value, double temperature) {
    doValues.append(value);
    temperatures.append(temperature);
    const int n = doValues.size();
    // The first sample is taken at 0 s, so n samples span n - 1 intervals.
    const double seconds = n < 2 ? 0.0 : double(n - 1) * double(kMeasureIntervalMs / 1000);
    const int dilution = settings ? settings->dilutionFactor() : 1;
    const double ourNow = seconds <= 0 ? 0.0 : (doValues.first() - value) / (seconds / 3600.0) * dilution;
    const double meanTemperature =
        temperatures.isEmpty() ? 0.0
                               : std::accumulate(temperatures.begin(), temperatures.end(), 0.0) / temperatures.size();
    const double solids = settings ? settings->solidWeight() : 0.0;
    double sourNow = 0.0;
    if (solids != 0.0 && ourNow != 0.0) {
        sourNow = ourNow / solids;
        if (settings && settings->tempCorrection() == RidUridMethodSettingController::TEMP_CORRECTION_20) {
            const double difference = 20.0 - meanTemperature;
            const double theta = difference < 0 ? 1.05 : 1.07;
            sourNow = sourNow * std::exp(std::log(theta) * difference);
        }
    }
    setOur(ourNow);
    setSour(sourNow);
    emit chartValuesChanged();
}

bool RidUridMeasurementController::stopMeasurement(const QString& sensor_uuid, const QString& referenceTime,
                                                   const QString& totalTime, const QString& comment) {
    setRunning(false);
    mpb::MeasurementResults results;
    results.mutable_header()->set_createdbyuseruuid(
        userManagement ? userManagement->currentUserUuid().toStdString() : std::string());
    results.set_username(userManagement ? userManagement->currentUser().toStdString() : std::string());
    results.set_methodname("Our and Sour");
    results.set_comment(comment.toStdString());

    std::shared_ptr<SensorAdapter> sensor =
        sensorList ? sensorList->connectedSensorModel()->findSensorByUuid(sensor_uuid) : nullptr;
    if (sensor && !doValues.isEmpty()) {
        const QString valueText = QString::number(sensor->sensorValue(), 'f', 1);
        const double temperature = std::round(sensor->sensorTemperature() * 100.0) / 100.0;
        const std::string temperatureText = QString::number(temperature, 'f', 2).toStdString();
        mpb::Result& result = *results.add_result();
        result.set_measuredvalue(valueText.toStdString());
        result.set_measuredunit(sensor->sensorUnit().toStdString());
        result.set_measuredmode(sensor->currentSensorMode().toStdString());
        result.set_measuredtemperature(temperatureText);
        result.set_measuredtemperatureunit("\u00B0C");
        result.set_sensoruuid(sensor->sensorUuid().toStdString());
        result.set_sensorname(sensor->sensorName().toStdString());
        result.set_sensortype(sensor->sensorType().toStdString());
        result.set_sensorslot(sensor->sensorSlot().toStdString());
        result.set_serialnumber(sensor->sensorSerial().toStdString());
        result.set_autoreadstarttime(sensor->autoReadStartTime().toStdString());
        result.set_autoreadendtime(sensor->autoReadEndTime().toStdString());
        result.set_autoreadenddatetime(sensor->autoReadEndTime().toStdString());

        mpb::RidUridResult& block = *result.mutable_riduridresult();
        const bool sourMethod = settings && settings->methodType() == RidUridMethodSettingController::METHOD_SOUR;
        block.set_riduridvalue(general(sourMethod ? sour : our));
        block.set_startdovalue(general(doValues.first()));
        block.set_starttempvalue(general(temperatures.first()));
        block.set_enddovalue(general(doValues.last()));
        block.set_endtempvalue(temperatureText);
        block.set_referencetime(referenceTime.toStdString());
        block.set_totaltesttime(totalTime.toStdString());
        if (settings) {
            block.set_methodsettingsname(settings->currentRecord().header().name());
            block.set_methodsettingsversion(settings->currentRecord().header().version());
            block.set_methodsettings(settings->currentRecord().methodsetting());
        }
        for (int i = 0; i < doValues.size(); ++i) {
            mpb::RidUridMeasurement& sample = *block.add_measurementvalues();
            sample.set_our_sour_value(doValues[i]);
            sample.set_do_value(doValues[i]);
            sample.set_temperature(temperatures[i]);
        }
        sensor->setSensorResultValue(valueText + QLatin1Char(' ') + sensor->sensorUnit());
    }

    mpb::AddMeasurementResults request;
    *request.mutable_measurementresults() = results;
    mpb::MeasurementResultsResponse reply;
    const bool sent = client->AddNewMeasurementResult(request, &reply);
    if (!sent || !reply.status().successfull()) {
        logError() << "RidUridMeasurementController::stopMeasurement - the result was not stored: "
                   << (sent ? reply.status().error().text() : std::string("no connection to the backend"));
        return false;
    }
    return true;
}

void RidUridMeasurementController::cancelMeasurement() {
    resetController();
    doValues.clear();
    temperatures.clear();
    elapsed.invalidate();
}

}  // namespace korvane::frontend
