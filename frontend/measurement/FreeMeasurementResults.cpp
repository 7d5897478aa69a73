// The result side of the free measurement: the stored record of a run, sample id and comment,
// background updates of history entries and result sensors rebuilt from stored records.
#include "frontend/measurement/FreeMeasurementController.h"

#include "calculation/OxygenCalculation.h"
#include "constants/ResultUnits.h"
#include "frontend/constants/BackendSensorTypes.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/sensors/SensorListController.h"
#include "korvane_datastructures_bodcalibration.pb.h"
#include "korvane_datastructures_condcalibration.pb.h"
#include "korvane_datastructures_phcalibration.pb.h"
#include "logging/Logger.h"
#include "utils/ProtoJsonReader.h"

#include <QCoreApplication>
#include <QtConcurrent>

#include <cmath>
#include <optional>

namespace korvane::sensor {

namespace {

namespace calibration = proto::korvane::ds::calibration;
namespace measurement = proto::korvane::ds::measurement;
using logging::logError;
using logging::logWarning;

// Scales to hundredths, and std::round takes halves away from zero: 0.125 becomes 12.5, then 13,
// then 0.13, and -0.125 becomes -0.13.
double roundHalfAwayTwoDecimals(double value) { return std::round(value * 100.0) / 100.0; }

std::string utf8(const QString& text) { return text.toStdString(); }
QString text(const std::string& value) { return QString::fromStdString(value); }

// Parses a stored calibration text into its details message; an empty text is logged. Nothing,
// logged, for a text that does not read.
template <class Details>
std::optional<Details> parseCalibration(const measurement::Result& result) {
    // Details must be the message type that matches the result's sensor type; applyStoredQuality
    // picks it before calling.
    Details details;
    const std::string& json = result.calibrationresult().jsoncalibresult();
    if (json.empty()) {
        logWarning() << "FreeMeasurementController: calibration result of " << result.sensortype() << " is empty";
        // An empty text gives a default-constructed message, not nullopt, so callers go on and
        // judge it by the default values of its fields.
        return details;
    }
    // Unknown fields are ignored, so a stored text with fields this message lacks still reads.
    if (const auto read = korvane::utils::readProtoJson(json, details, korvane::utils::UnknownFields::Ignore); !read) {
        logWarning() << "FreeMeasurementController: calibration result of " << result.sensortype()
                     << " does not read: " << read.why;
        return std::nullopt;
    }
    return details;
}

// Clears the HMK value and the standard value together with the mode, so that no rating of either
// kind stays behind on the adapter.
void resetQuality(SensorAdapter& sensor) {
    sensor.setQualityMode(TlEnums::SensorQualityModeType::StandardMode);
    sensor.setHmkQualityValue(0);
    sensor.setStdQualityValue(TlEnums::SensorStandardQualityType::UnknownQuality);
}

}  // namespace

// Turns the sensor's current value into the text that is both stored and shown; the sensor mode
// decides the precision. The sensor id is needed only for pH, where the number of decimals is a
// setting of the single sensor.
QString FreeMeasurementController::formatMeasuredValue(SensorAdapter& sensor, const QString& sensorId) {
    const double value = sensor.sensorValue();
    const QString mode = sensor.currentSensorMode();
    if (mode == QLatin1String("pH")) {
        // Without a backend to ask, pH falls back to two decimals.
        const int decimals = deps.backend ? deps.backend->getCurrentSensorPhDecimalPlaces(sensorId) : 2;
        return QString::number(value, 'f', decimals);
    }
    static const QStringList oneDecimal = {"Voltage", "Saturation", "PartialPressure", "ORP", "SHEP", "FNU", "NTU"};
    if (oneDecimal.contains(mode)) return QString::number(value, 'f', 1);
    if (mode == QLatin1String("Concentration")) {
        // The threshold itself belongs to the finer side: a value equal to concentrationCompare
        // still gets three decimals, anything above it two.
        return QString::number(value, 'f', value <= concentrationCompare ? 3 : 2);
    }
    // Format 'g' counts significant digits, not decimals: 0.1234567 gives 0.123457 and 1234567
    // gives 1.23457e+06.
    if (mode == QLatin1String("Conductivity")) return QString::number(value, 'g', 6);
    // Modes not named above end here. Rounding first settles the halves, so 0.125 reads 0.13
    // whatever the number formatting would do with a tie.
    return QString::number(roundHalfAwayTwoDecimals(value), 'f', 2);
}

// Takes degrees Celsius and lets the temperature controller supply the value and unit to show. The
// controller pointer is used unchecked, so test it before calling, as storeMeasurementResults and
// fillResultSensorsFromRecord do.
QString FreeMeasurementController::resultTemperatureText(double celsius) const {
    return QString::number(deps.temperatureController->temperatureValue(celsius), 'f', 1) + QLatin1Char(' ') +
           deps.temperatureController->temperatureUnit();
}

// Builds one record from the result sensors, sets their display texts in the same pass, then sends
// the record and waits for the reply. Either way results holds a record of this run afterwards,
// and exactly one of resultStored and resultStoreFailed is emitted.
void FreeMeasurementController::storeMeasurementResults() {
    measurement::MeasurementResults record;
    record.mutable_header()->set_createdbyuseruuid(utf8(userUuid()));
    // Asked once before the loop, so that all results of the run name the same device. Without a
    // provider the device fields stay unset.
    const auto device = deps.deviceInfo ? deps.deviceInfo() : QPair<QString, QString>();
    for (const auto& sensor : resultSensors) {
        const auto& info = sensor->measureInfo();
        const QString uuid = text(info.sensor_info().unique_id());
        measurement::Result& result = *record.add_result();
        const QString value = formatMeasuredValue(*sensor, uuid);
        // Stored text and displayed text both start from this rounded value. A reading of 21.456
        // is stored as 21.46, and the display is made from 21.46 too, so a record loaded later
        // starts from the same number.
        const double celsius = roundHalfAwayTwoDecimals(sensor->sensorTemperature());
        result.set_sensoruuid(utf8(uuid));
        result.set_measuredvalue(utf8(value));
        result.set_measuredunit(utf8(sensor->sensorUnit()));
        result.set_measuredmode(utf8(sensor->currentSensorMode()));
        result.set_measuredtemperature(utf8(QString::number(celsius, 'f', 2)));
        // The stored temperature is in Celsius whatever unit the display uses;
        // fillResultSensorsFromRecord relies on that when it converts the text again.
        result.set_measuredtemperatureunit("\u00B0C");
        result.set_sensorname(utf8(sensor->sensorName()));
        result.set_sensortype(info.sensor_info().type());
        result.set_sensorslot(info.slot());
        result.set_serialnumber(info.sensor_info().serial_no());
        result.set_ismanualtemperaturecomp(sensor->isManualTemperatureComp());
        if (deps.deviceInfo) {
            result.set_devicename(utf8(device.first));
            result.set_deviceserial(utf8(device.second));
        }
        result.set_autoreadstarttime(utf8(sensor->autoReadStartTime()));
        result.set_autoreadendtime(utf8(sensor->autoReadEndTime()));
        result.set_autoreadenddatetime(utf8(sensor->autoReadEndTime()));
        // The snapshot call receives the pending result to fill, so it has to run before the
        // record is copied into the request. A missing backend counts as unrated, just like a
        // fetch that returns false.
        const bool rated = deps.backend && deps.backend->fetchCalibrationSnapshot(uuid, text(info.sensor_info().type()), &result);
        // The record keeps the sensor's own unit, while the display takes the unit from
        // resultUnit. fillResultSensorsFromRecord repeats this mapping from the stored mode and
        // unit, so both places must change together.
        sensor->setSensorResultValue(value + QLatin1Char(' ') +
                                     korvane::constants::resultUnit(sensor->currentSensorMode(), sensor->sensorUnit()));
        if (deps.temperatureController != nullptr) sensor->setSensorResultTemperature(resultTemperatureText(celsius));
        if (!rated) sensor->setSensorQuality(
                QCoreApplication::translate("korvane::sensor::FreeMeasurementController", "T_no_rating", "no rating"));
    }
    record.set_comment(utf8(comment));
    record.set_sample_id(utf8(sampleId));
    record.set_username(utf8(userName()));
    record.set_methodname(utf8(deps.methodName));

    measurement::AddMeasurementResults request;
    *request.mutable_measurementresults() = record;
    measurement::MeasurementResultsResponse reply;
    // Without a backend the reply stays default-constructed, its success flag is false and the
    // failure path below runs.
    if (deps.backend) deps.backend->addMeasurementResult(request, &reply);
    if (reply.status().successfull()) {
        // The backend's version replaces the local one because it carries the item uuid announced
        // here, and updResultsInDB later edits this copy.
        results = reply.measurementresults();
        emit resultStored(text(results.header().itemuuid()));
        return;
    }
    // The run's record stays, so that comment and export still have something to work on.
    results = record;
    logError() << "FreeMeasurementController: storing the result failed: " << reply.status().error().text();
    emit resultStoreFailed();
}

// Empties the export comment and the result id along with the list. Filling from a record clears
// the list alone and leaves those two as they are.
void FreeMeasurementController::clearResultsSensors() {
    clearResultSensorList();
    setExportComment(QString());
    setIdResult(QString());
}

// An index outside the list is ignored and the current sensor stays. This also makes
// setResultSensor(0) harmless on an empty list.
void FreeMeasurementController::setResultSensor(int index) {
    if (index < 0 || index >= static_cast<int>(resultSensors.size())) return;
    // The pointer is borrowed: the shared pointer in resultSensors owns the adapter, so it is
    // valid only as long as something still holds that adapter.
    setCurrentResultSensor(resultSensors[static_cast<std::size_t>(index)].get());
}

// Copies comment, sample id, user and device onto the result sensors. Neither the backend nor the
// record in results is touched.
void FreeMeasurementController::setMeasurmentIdComment() {
    const auto device = deps.deviceInfo ? deps.deviceInfo() : QPair<QString, QString>();
    for (const auto& sensor : resultSensors) {
        sensor->setComment(comment);
        sensor->setSampleId(sampleId);
        sensor->setUser(userName());
        if (deps.deviceInfo) {
            sensor->setDeviceName(device.first);
            sensor->setDeviceSerial(device.second);
        }
    }
}

// Saves one changed record and notes how it went. It runs on worker threads and uses nothing of
// the controller. The flags are written only on failure, so each record needs a fresh outcome.
void FreeMeasurementController::saveRecord(IFreeMeasurementBackend* backend,
                                           const measurement::MeasurementResults& record, SaveOutcome& outcome) {
    measurement::MeasurementResultsResponse reply;
    if (backend == nullptr || !backend->updateMeasurementResult(record, &reply)) {
        // No backend or a failed call: there is no reply to quote, so the refusal text stays unset
        // and saveAnswer picks its own wording.
        outcome.answered = false;
        outcome.stored = false;
        return;
    }
    if (!reply.status().successfull()) {
        outcome.stored = false;
        // Here the backend did answer and said no; its own error text is kept for the user.
        outcome.refusal = reply.status().error().text();
        return;
    }
    outcome.record = reply.measurementresults();
}

// Turns an outcome into the map given to the screens. A missing answer is checked before a
// refusal, because an unanswered save is also not stored. On success the reason is empty.
QVariantMap FreeMeasurementController::saveAnswer(const SaveOutcome& outcome) {
    QString reason;
    if (!outcome.answered) {
        reason = QCoreApplication::translate("korvane::sensor::FreeMeasurementController", "T_The_backend_did_not_answer",
                                             "The backend did not answer.");
    } else if (!outcome.stored) {
        // A refusal without text still needs a reason, so it gets the general sentence; otherwise
        // the backend's words are shown untranslated.
        reason = outcome.refusal.empty()
                     ? QCoreApplication::translate("korvane::sensor::FreeMeasurementController",
                                                   "T_The_backend_did_not_store_the_change",
                                                   "The backend did not store the change.")
                     : text(outcome.refusal);
    }
    return {{QStringLiteral("status"), outcome.stored}, {QStringLiteral("reason"), reason}};
}

void FreeMeasurementController::updResultsInDB(const QString& newSampleId, const QString& newComment) {
    // The edit is made on a copy. The record in results changes only when takeResultUpdate
    // receives a stored outcome, so a failed save leaves it as it was.
    measurement::MeasurementResults record = results;
    record.set_comment(utf8(newComment));
    record.set_sample_id(utf8(newSampleId));
    // An edit names its editor and keeps the creator.
    record.mutable_header()->set_editedbyuseruuid(utf8(userUuid()));
    // Remembered until the worker is done: takeResultUpdate needs these texts to set the visible
    // sample id and comment after a successful save.
    savingSampleId = newSampleId;
    savingComment = newComment;
    const auto backend = deps.backend;
    // The worker gets its own copies of the record and the backend pointer, so it reads no
    // controller member and the backend outlives the call. A null backend is handled in
    // saveRecord.
    resultUpdateWatcher.setFuture(QtConcurrent::run([record, backend] {
        SaveOutcome outcome;
        saveRecord(backend.get(), record, outcome);
        return outcome;
    }));
    emit savePendingChanged();
}

// Second half of updResultsInDB. Only a stored outcome replaces the record and the two texts; the
// answer is emitted in both cases, so the screen can show the reason for a failure.
void FreeMeasurementController::takeResultUpdate(const SaveOutcome& outcome) {
    if (outcome.stored) {
        results = outcome.record;
        setIdResult(savingSampleId);
        setExportComment(savingComment);
    }
    emit savePendingChanged();
    emit updateResultReturn(saveAnswer(outcome));
}

// Shows a record from the results browser. An index without a selected measurement leaves the list
// alone. Only the result sensors are refilled; results keeps its record, unlike in
// loadHistoricalResult.
void FreeMeasurementController::setResultSensorFromMeasurementHistory(int index) {
    if (deps.resultSelection == nullptr) return;
    if (const auto selected = deps.resultSelection->measurementAt(index)) {
        fillResultSensorsFromRecord(selected->record, selected->comment, selected->sampleId, selected->userName);
    }
}

bool FreeMeasurementController::loadHistoricalResult(const QString& resultUuid) {
    measurement::MeasurementResultsResponse reply;
    // Both the call and the status in the reply must succeed. Returning here leaves the present
    // record and sensors untouched.
    if (!deps.backend || !deps.backend->getMeasurementResult(resultUuid, &reply) || !reply.status().successfull()) {
        return false;
    }
    // The loaded record becomes the current one, so a later updResultsInDB edits it.
    results = reply.measurementresults();
    fillResultSensorsFromRecord(results, text(results.comment()), text(results.sample_id()), text(results.username()));
    return true;
}

// Restores the quality display from the calibration stored with the result. The sensor type
// chooses the message to parse, and a default calibration resets the quality. A type without a
// branch leaves the adapter as it was.
void FreeMeasurementController::applyStoredQuality(SensorAdapter& sensor, const measurement::Result& result) const {
    using Quality = TlEnums::SensorStandardQualityType;
    using Device = TlEnums::SensorDeviceType;
    // Maps a calibration level to the standard quality for one device type; without the sensor
    // list controller the quality is unknown.
    const auto standard = [this](Device type, int level) {
        return deps.sensorListController != nullptr ? deps.sensorListController->getStdQuality(type, level)
                                                    : Quality::UnknownQuality;
    };
    namespace types = korvane::frontend::constants;
    const std::string& type = result.sensortype();
    // A calibration whose stored text does not read shows no quality.
    if (type == types::BACKEND_SENSOR_TYPE_PH) {
        const auto info = parseCalibration<proto::korvane::ds::phcal::PhCalibrationResultInfo>(result);
        // The default instance only gives the reference something to bind to when parsing failed.
        // The test of info comes first in the condition below, so those substitute fields are
        // never read.
        const auto& payload = info ? info->payload() : proto::korvane::ds::phcal::PhCalibrationResultInfo::default_instance().payload();
        if (!info || payload.bdefault()) {
            resetQuality(sensor);
        } else if (payload.bhmkactive()) {
            sensor.setQualityMode(TlEnums::SensorQualityModeType::HmkMode);
            // In HMK mode the stored number is shown as it is, while in standard mode the same
            // field is a level that is mapped per device type.
            sensor.setHmkQualityValue(payload.nquality());
        } else {
            sensor.setQualityMode(TlEnums::SensorQualityModeType::StandardMode);
            sensor.setStdQualityValue(standard(Device::Ph, payload.nquality()));
        }
    } else if (type == types::BACKEND_SENSOR_TYPE_LYR) {
        const auto details = parseCalibration<proto::korvane::ds::measurement::vex::LyrCalibrationDetails>(result);
        if (!details || details->is_default()) {
            resetQuality(sensor);
        } else {
            // This calibration stores a slope instead of a level, so the level is worked out from
            // the slope first.
            const int level = calculation::rateLyrSlopeAdjust(static_cast<float>(details->slope()));
            sensor.setStdQualityValue(standard(Device::Lyr, level));
            sensor.setQualityMode(TlEnums::SensorQualityModeType::StandardMode);
        }
    } else if (type == types::BACKEND_SENSOR_TYPE_RALVIX || type == types::BACKEND_SENSOR_TYPE_CONDUCTIVITY) {
        const bool ralvix = type == types::BACKEND_SENSOR_TYPE_RALVIX;
        // Reduces two unrelated message types to one pair of default and valid flags. A text that
        // does not read becomes (true, false) and so takes the reset branch.
        const auto payloadOf = [&](const auto& info) {
            return info ? std::make_pair(info->payload().bdefault(), info->payload().bvalid()) : std::make_pair(true, false);
        };
        // Only the parser for the actual type runs. For example, a Ralvix result with bdefault
        // false and bvalid true gives (false, true), which leads to level 3 for Device::Ralvix.
        const auto [isDefault, valid] =
            ralvix ? payloadOf(parseCalibration<proto::korvane::ds::bodcal::BodCalibrationResultInfo>(result))
                   : payloadOf(parseCalibration<proto::korvane::ds::condcal::CondCalibrationResultInfo>(result));
        if (isDefault) {
            resetQuality(sensor);
        } else {
            sensor.setQualityMode(TlEnums::SensorQualityModeType::StandardMode);
            sensor.setStdQualityValue(standard(ralvix ? Device::Ralvix : Device::Conductivity, valid ? 3 : 0));
        }
    }
}

// Replaces the result sensors with adapters rebuilt from a stored record. Comment, sample id and
// user are separate arguments because the results browser hands them over beside the record.
void FreeMeasurementController::fillResultSensorsFromRecord(const measurement::MeasurementResults& record,
                                                            const QString& recordComment,
                                                            const QString& recordSampleId, const QString& recordUser) {
    clearResultSensorList();
    for (const auto& result : record.result()) {
        auto sensor = std::make_shared<SensorAdapter>();
        sensor->setAutoReadStartTime(text(result.autoreadstarttime()));
        sensor->setAutoReadEndTime(text(result.autoreadendtime()));
        sensor->setCurrentSensorMode(text(result.measuredmode()));
        if (deps.temperatureController != nullptr) {
            sensor->setSensorResultTemperature(resultTemperatureText(text(result.measuredtemperature()).toDouble()));
        }
        sensor->setSensorResultValue(text(result.measuredvalue()) + QLatin1Char(' ') +
                                     korvane::constants::resultUnit(text(result.measuredmode()), text(result.measuredunit())));
        sensor->setComment(recordComment);
        sensor->setSampleId(recordSampleId);
        sensor->setUser(recordUser);
        sensor->setDeviceName(text(result.devicename()));
        sensor->setDeviceSerial(text(result.deviceserial()));
        sensor->setIsManualTemperatureComp(result.ismanualtemperaturecomp());
        // Works from the stored result alone, so it does not matter that the adapter has no
        // measure info yet.
        applyStoredQuality(*sensor, result);
        SensorAdapter::MeasureInfo info;
        info.set_slot(result.sensorslot());
        info.mutable_sensor_info()->set_unique_id(result.sensoruuid());
        info.mutable_sensor_info()->set_type(result.sensortype());
        info.mutable_sensor_info()->set_serial_no(result.serialnumber());
        info.mutable_sensor_settings()->set_sensor_name(result.sensorname());
        sensor->updateMeasureInfo(info);
        resultSensors.push_back(std::move(sensor));
    }
    // Selects the first sensor; for a record without results the range check makes this do
    // nothing.
    setResultSensor(0);
}

void FreeMeasurementController::updateCalibrationHistoryResultInDBWithComment() {
    // Without a results browser there is nothing to update and nothing to tell.
    if (!deps.resultSelection) return;
    // Selection and comment are copied before the worker starts, so later changes on the screen do
    // not alter a running update.
    const auto selected = deps.resultSelection->selectedResults();
    const QString newComment = comment;
    const auto backend = deps.backend;
    calibrationUpdateWatcher.setFuture(QtConcurrent::run([selected, newComment, backend] {
        SaveOutcome outcome;
        for (const auto& entry : selected.genericrequest()) {
            // Selected entries of other kinds are skipped and do not count as failures.
            if (!entry.data().Is<calibration::CalibrationResult>()) continue;
            calibration::CalibrationResult result;
            entry.data().UnpackTo(&result);
            // One failure marks the whole update as not stored, yet the loop goes on with the
            // remaining entries. No refusal text is recorded here.
            if (!backend || !backend->updateCalibrationComment(result, newComment)) outcome.stored = false;
        }
        return outcome;
    }));
    emit savePendingChanged();
}

void FreeMeasurementController::updateMeasumentHistoryResultInDBWithId() {
    // Without a results browser there is nothing to update and nothing to tell.
    if (!deps.resultSelection) return;
    const auto selected = deps.resultSelection->selectedResults();
    // The controller's values are read and converted here, on the calling thread, so the worker
    // handles only its own strings.
    const std::string newComment = utf8(comment);
    const std::string newSampleId = utf8(sampleId);
    const std::string editor = utf8(userUuid());
    const auto backend = deps.backend;
    // The [=] copies just the locals used below. Naming a member variable inside would capture
    // this as well and tie the worker to the controller's lifetime.
    measurementUpdateWatcher.setFuture(QtConcurrent::run([=] {
        SaveOutcome outcome;
        for (const auto& entry : selected.genericrequest()) {
            if (!entry.data().Is<measurement::MeasurementResults>()) continue;
            measurement::MeasurementResults record;
            entry.data().UnpackTo(&record);
            record.set_comment(newComment);
            record.set_sample_id(newSampleId);
            // An edit names its editor and keeps the creator.
            record.mutable_header()->set_editedbyuseruuid(editor);
            // The first failure is the one told; the rest are still tried.
            SaveOutcome one;
            saveRecord(backend.get(), record, one);
            // Once outcome.stored is false, later failures no longer replace it: if the first
            // record is stored, the second refused and the third unanswered, the refusal of the
            // second is reported.
            if (!one.stored && outcome.stored) outcome = one;
        }
        return outcome;
    }));
    emit savePendingChanged();
}

}  // namespace korvane::sensor
