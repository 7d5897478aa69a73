/*
 * Runs an oxygen uptake test on one sensor: samples are gathered into parallel lists, a rate is
 * recomputed after each of them, and the finished run is sent to the backend as one measurement
 * result. startMeasurement empties the lists, takeSample then asks whether the sensor's reading is
 * current and either counts a refusal or passes the reading to addMeasurementValue, and
 * stopMeasurement builds the stored result from the lists. The lists of values, temperatures and
 * read times share one index, so they must grow and be cleared together. The first entry is the
 * baseline for the rate, the time span and the curve.
 */
#include "frontend/measurement/RidUridMeasurementController.h"

#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/StoredTime.h"
#include "frontend/measurement/RidUridMethodSettingController.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "calculation/ValueCurrency.h"
#include "logging/Logger.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>
#include <limits>
#include <numeric>

using korvane::logging::logError;
using korvane::logging::logWarning;

namespace korvane::frontend {

namespace mpb = proto::korvane::ds::measurement;

namespace {

std::string general(double value) { return QString::asprintf("%g", value).toStdString(); }

}  // namespace

// The list and settings controllers are held as QPointers, which turn null once their object is
// destroyed, so the methods test them before each use. The users pointer is a plain one and must
// stay valid as long as this object uses it.
RidUridMeasurementController::RidUridMeasurementController(
    UserMangementController* users, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    korvane::frontend::sensors::SensorListController* list, RidUridMethodSettingController* settingsController,
    QObject* parent)
    : BaseController(QStringLiteral("RidUridMeasurementController"), parent, std::move(auditTrailClient)),
      userManagement(users),
      sensorList(list),
      settings(settingsController),
      client(std::make_unique<VexMeasurementResultsServiceClient>(korvane::utils::grpc::backendTarget())) {}

// Defined here, where the client's header is included: the class header only forward-declares that
// type, and unique_ptr needs it complete to delete it.
RidUridMeasurementController::~RidUridMeasurementController() = default;

// Nothing is loaded up front, so this reports success at once whatever the argument.
bool RidUridMeasurementController::fetchBackendData(bool) { return true; }

// Like the two setters below, it signals only on a real change, so repeated calls with the same
// value cause no notifications.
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

// Clears the running flag and the two rates but leaves the sample lists alone; cancelMeasurement
// empties those as well.
bool RidUridMeasurementController::resetController() {
    setRunning(false);
    setOur(0.0);
    setSour(0.0);
    return true;
}

// The lists are emptied before running turns true, so a listener to that signal already sees a run
// without samples. The run also starts when the sensor is not found; just its start time is then
// left unset.
void RidUridMeasurementController::startMeasurement(const QString& sensor_uuid) {
    doValues.clear();
    temperatures.clear();
    readTimes.clear();
    readings.clear();
    if (refused != 0) {
        refused = 0;
        emit refusedSamplesChanged();
    }
    elapsed.start();
    setRunning(true);
    if (!sensorList) return;
    if (auto sensor = sensorList->connectedSensorModel()->findSensorByUuid(sensor_uuid))
        sensor->setAutoReadStartTime(storedTimeNow());
}

QString RidUridMeasurementController::refusedSamplesMessage() const {
    if (refused == 0) return {};
    return QCoreApplication::translate("korvane::frontend::RidUridMeasurementController",
                                       "T_Samples_refused_values_not_current_VAR1_of_VAR2",
                                       "The sensor's values were not current: %1 of %2 samples were not taken.")
        .arg(refused)
        .arg(refused + doValues.size());
}

// With fewer than two samples there is no span and the text is "0". Otherwise 45234 ms gives
// 45.234 s, is rounded to 45.2 and shown as "45.2"; a whole 90 s shows as "90".
QString RidUridMeasurementController::rateSpanSeconds() const {
    const double seconds = readTimes.size() < 2 ? 0.0 : double(readTimes.last() - readTimes.first()) / 1000.0;
    return QString::number(std::round(seconds * 10.0) / 10.0, 'g', 12);
}

// Read times of 1000, 16000 and 31500 ms give 0, 15 and 30.5. first() is reached only inside the
// loop, so an empty list is never asked for it.
QVariantList RidUridMeasurementController::sampleSeconds() const {
    QVariantList seconds;
    for (const qint64 at : readTimes) seconds << double(at - readTimes.first()) / 1000.0;
    return seconds;
}

double RidUridMeasurementController::takeSample(const QString& sensorUuid) {
    const std::shared_ptr<SensorAdapter> sensor =
        sensorList ? sensorList->connectedSensorModel()->findSensorByUuid(sensorUuid) : nullptr;
    const qint64 now = korvane::calculation::monotonicNowMs();
    // This reason stands when the sensor is missing, because the condition below then skips the
    // current() call that could replace it.
    QString why = QStringLiteral("the sensor is not listed");
    if (!sensor || !readings.current(*sensor, now, &why)) {
        // Counted before logging, so refused plus taken is this sample's own number: with 5 taken
        // and 2 refused earlier, the log names sample 8.
        ++refused;
        logWarning() << "RidUridMeasurementController::takeSample - the values of sensor " << sensorUuid.toStdString()
                     << " are not current (" << why.toStdString() << "); sample " << refused + doValues.size()
                     << " is not taken";
        emit refusedSamplesChanged();
        return std::numeric_limits<double>::quiet_NaN();
    }
    readings.take(*sensor);
    const double value = sensor->sensorValue();
    // The sensor's own read time is passed on, not the time of this call, since the rate is
    // reckoned between readings.
    addMeasurementValue(value, sensor->sensorTemperature(), sensor->measuredAtMs());
    // The count of samples due grew with it.
    if (refused != 0) emit refusedSamplesChanged();
    return value;
}

// Returns the milliseconds since the previous start. restart() needs a valid timer, so after
// cancelMeasurement, which invalidates it, the next call starts afresh and returns 0.
qint64 RidUridMeasurementController::restartElapsedTimer() {
    if (elapsed.isValid()) return elapsed.restart();
    elapsed.start();
    return 0;
}

void RidUridMeasurementController::addMeasurementValue(double value, double temperature, qint64 measuredAtMs) {
    doValues.append(value);
    temperatures.append(temperature);
    readTimes.append(measuredAtMs);
    // The real time between the first reading and this one: samples refused or taken late do not
    // shift it.
    const double seconds = double(readTimes.last() - readTimes.first()) / 1000.0;
    const int dilution = settings ? settings->dilutionFactor() : 1;
    // The fall since the first sample, per hour, times the dilution. From 8.0 to 7.5 in 180 s is
    // 0.5 / 0.05 h = 10 at dilution 1. The first sample has a span of zero and gives 0 instead of
    // a division by zero; a rising value gives a negative rate.
    const double ourNow = seconds <= 0 ? 0.0 : (doValues.first() - value) / (seconds / 3600.0) * dilution;
    const double meanTemperature =
        temperatures.isEmpty() ? 0.0
                               : std::accumulate(temperatures.begin(), temperatures.end(), 0.0) / temperatures.size();
    const double solids = settings ? settings->solidWeight() : 0.0;
    double sourNow = 0.0;
    // A solids weight of zero leaves SOUR at 0 and avoids the division. A rate of 10 with solids
    // of 2 gives 5.
    if (solids != 0.0 && ourNow != 0.0) {
        sourNow = ourNow / solids;
        if (settings && settings->tempCorrection() == RidUridMethodSettingController::TEMP_CORRECTION_20) {
            // Scales the rate to 20 degrees by theta to the power of the difference, using the
            // mean temperature of the samples so far. A mean of 18 multiplies by 1.07 squared,
            // about 1.145; a mean of 22 by 1.05 to the power -2, about 0.907.
            const double difference = 20.0 - meanTemperature;
            const double theta = difference < 0 ? 1.05 : 1.07;
            sourNow = sourNow * std::exp(std::log(theta) * difference);
        }
    }
    setOur(ourNow);
    setSour(sourNow);
    // Sent last, so whoever redraws on it reads the new rates together with the new lists.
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
    // The run ends now; the sensor's end time before is another measurement's.
    if (sensor) sensor->setAutoReadEndTime(storedTimeNow());
    // The run's values are those of its last sample: the sensor's value now may not be current.
    if (sensor && !doValues.isEmpty()) {
        const QString valueText = QString::number(doValues.last(), 'f', 1);
        const double temperature = std::round(temperatures.last() * 100.0) / 100.0;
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
        // Without a settings controller the run is stored with the OUR value.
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
            // Read times are on the monotonic clock, which has no calendar meaning, so each is
            // converted to local time before it is stored.
            sample.set_time(storedTimeText(SensorAdapter::localTime(readTimes[i])).toStdString());
        }
        sensor->setSensorResultValue(valueText + QLatin1Char(' ') + sensor->sensorUnit());
    }

    mpb::AddMeasurementResults request;
    *request.mutable_measurementresults() = results;
    mpb::MeasurementResultsResponse reply;
    const bool sent = client->AddNewMeasurementResult(request, &reply);
    // The reply's status counts only if the call went through; both a failed call and a refusal by
    // the backend return false. The sample lists stay filled either way, until the next start or a
    // cancel.
    if (!sent || !reply.status().successfull()) {
        logError() << "RidUridMeasurementController::stopMeasurement - the result was not stored: "
                   << (sent ? reply.status().error().text() : std::string("no connection to the backend"));
        return false;
    }
    return true;
}

// Ends the run without sending anything to the backend.
void RidUridMeasurementController::cancelMeasurement() {
    resetController();
    doValues.clear();
    temperatures.clear();
    readTimes.clear();
    elapsed.invalidate();
}

}  // namespace korvane::frontend
