/*
 * Answers the same questions about a calibration, such as sensor, time, quality and user, from a
 * stored history record or from the controller of a pH, oxygen, conductivity or turbidity run. The
 * getters cache nothing: they go to their source at the call, so two reads can see different
 * results if a new one arrives between them. Conductivity and turbidity unpack some values from
 * the controller's generic result, while pH and oxygen read what their controllers already hold.
 * Optional sources, such as the temperature controller and the comment holders, are tested for
 * null; the run controllers and the settings object are not and must be present.
 */
#include "frontend/calibration/execution/SensorCalibrationInfoAdapters.h"

#include "frontend/calibration/execution/CondCalibrationExecutionController.h"
#include "frontend/calibration/execution/O2CalibrationExecutionController.h"
#include "frontend/calibration/execution/PhCalibrationExecutionController.h"
#include "frontend/calibration/execution/TurbCalibrationExecutionController.h"
#include "frontend/calibration/settings/TemperatureController.h"
#include "frontend/results/ICalibrationHistoryComments.h"
#include "frontend/sensors/settings/CalibrationHistoryAdapter.h"
#include "frontend/sensors/settings/SensorSettingsController.h"

#include "korvane_datastructures_measurement_vex.pb.h"

#include <QStringList>

using korvane::frontend::CondCalibrationExecutionController;
using korvane::frontend::O2CalibrationExecutionController;
using korvane::frontend::PhCalibrationExecutionController;
using korvane::frontend::TurbCalibrationExecutionController;
namespace vex = proto::korvane::ds::measurement::vex;

// Setting page: the selected history record; no record answers the neutral values.

SensorSettingCalibrationInfoAdapter::SensorSettingCalibrationInfoAdapter(
    const std::shared_ptr<korvane::frontend::sensors::SensorSettingsController>& settings)
    : settings(settings) {}

// The name serves both as the adapter's method and as the method called on the record, so the two
// must be spelled alike. The record is looked up again at each call and not kept, so a changed
// selection shows at the next read and no pointer to an old record survives here. A new getter
// also needs its declaration in the adapter's class.
#define KORVANE_HISTORY_GETTER(Type, name, neutral)               \
    Type SensorSettingCalibrationInfoAdapter::name() {           \
        const auto* record = settings->calibrationHistory();     \
        return record ? record->name() : neutral;                \
    }
// The last argument is the answer without a record. The zeros and false cannot be told from a
// record that really holds them: a slope of 0.0 may mean either, so a caller who must know has to
// check for the record itself.
KORVANE_HISTORY_GETTER(QString, sensorName, QString())
KORVANE_HISTORY_GETTER(QString, sensorModel, QString())
KORVANE_HISTORY_GETTER(QString, sensorSerial, QString())
KORVANE_HISTORY_GETTER(QString, resultTime, QString())
KORVANE_HISTORY_GETTER(int, quality, 0)
KORVANE_HISTORY_GETTER(QString, resultUser, QString())
KORVANE_HISTORY_GETTER(QString, comment, QString())
KORVANE_HISTORY_GETTER(double, offset, 0.0)
KORVANE_HISTORY_GETTER(int, pHDecimalPoint, 0)
KORVANE_HISTORY_GETTER(bool, hmkCalibration, false)
KORVANE_HISTORY_GETTER(bool, isDefaultCalibration, false)
KORVANE_HISTORY_GETTER(CalibrationResultPoints*, calibPointsModel, nullptr)
KORVANE_HISTORY_GETTER(bool, isManualTemperatureComp, false)
KORVANE_HISTORY_GETTER(QString, capNumber, QString())
KORVANE_HISTORY_GETTER(double, slope, 0.0)
KORVANE_HISTORY_GETTER(double, cellConstant, 0.0)
KORVANE_HISTORY_GETTER(double, standard, 0.0)
KORVANE_HISTORY_GETTER(double, standardTemperature, 0.0)
KORVANE_HISTORY_GETTER(bool, isAutoCalibration, false)
KORVANE_HISTORY_GETTER(QString, standardUnit, QString())
KORVANE_HISTORY_GETTER(QString, temperatureCompensation, QString())
KORVANE_HISTORY_GETTER(QString, temperatureRef, QString())
KORVANE_HISTORY_GETTER(int, calibrationPointCount, 0)
KORVANE_HISTORY_GETTER(QString, standardsText, QString())
#undef KORVANE_HISTORY_GETTER

QString SensorSettingCalibrationInfoAdapter::temperatureUnit() {
    // The unit comes from the temperature controller and not from the record, so an old
    // calibration is labelled with the unit reported now. Without a controller the unit is empty.
    TemperatureController* temperature = settings->temperatureController();
    return temperature ? temperature->temperatureUnit() : QString();
}

// May be null, as the test in temperatureUnit allows for, so callers need the same test.
TemperatureController* SensorSettingCalibrationInfoAdapter::temperatureController() {
    return settings->temperatureController();
}

// pH: the controller's properties and its kept result.

SensorpHCalibrationInfoAdapter::SensorpHCalibrationInfoAdapter(
    const std::shared_ptr<PhCalibrationExecutionController>& controller)
    : controller(controller) {}

QString SensorpHCalibrationInfoAdapter::sensorName() { return controller->calibratedSensorName(); }
QString SensorpHCalibrationInfoAdapter::sensorModel() { return controller->calibratedSensorModel(); }
QString SensorpHCalibrationInfoAdapter::sensorSerial() { return controller->calibratedSensorSerial(); }
QString SensorpHCalibrationInfoAdapter::resultTime() { return controller->resultTimestamp(); }
// Taken from the result payload, not from the controller's qualityIndex property, which is a
// separate member.
int SensorpHCalibrationInfoAdapter::quality() { return controller->phCalibrationResultInfo().payload().nquality(); }
QString SensorpHCalibrationInfoAdapter::resultUser() { return controller->performedByUsername(); }
QString SensorpHCalibrationInfoAdapter::comment() { return controller->phCalibrationComment(); }
double SensorpHCalibrationInfoAdapter::offset() { return controller->phCalibrationResultInfo().payload().doffset(); }
int SensorpHCalibrationInfoAdapter::pHDecimalPoint() { return controller->phDecimalPoint(); }
// Tells how the kept result was made. The controller's own isHmkCalibration is a writable property
// and may already be set for the next run.
bool SensorpHCalibrationInfoAdapter::hmkCalibration() {
    return controller->phCalibrationResultInfo().payload().bhmkactive();
}
QString SensorpHCalibrationInfoAdapter::temperatureUnit() {
    TemperatureController* temperature = controller->temperatureController();
    return temperature ? temperature->temperatureUnit() : QString();
}
// Gives a borrowed pointer: the temporary shared pointer is gone on return, so the points live
// only as long as another owner, such as the controller, holds them. Null when there are no
// points.
CalibrationResultPoints* SensorpHCalibrationInfoAdapter::calibPointsModel() {
    return controller->calibrationResultPoints().get();
}
TemperatureController* SensorpHCalibrationInfoAdapter::temperatureController() {
    return controller->temperatureController();
}
// Unlike the HMK flag, this reads the controller's writable property, so changing it after a run
// changes the answer for the result already shown.
bool SensorpHCalibrationInfoAdapter::isManualTemperatureComp() { return controller->isManualTemperatureComp(); }
double SensorpHCalibrationInfoAdapter::slope() { return controller->relativeSlope(); }

// Oxygen: the comment is the results controller's.

SensorO2CalibrationInfoAdapter::SensorO2CalibrationInfoAdapter(O2CalibrationExecutionController* controller)
    : controller(controller) {}

// The controller arrives as a plain pointer, whereas the pH adapter takes a shared one. Whoever
// creates this adapter has to keep the controller alive for as long as the getters are used.
QString SensorO2CalibrationInfoAdapter::sensorName() { return controller->calibratedSensorName(); }
QString SensorO2CalibrationInfoAdapter::sensorModel() { return controller->calibratedSensorModel(); }
QString SensorO2CalibrationInfoAdapter::sensorSerial() { return controller->calibratedSensorSerial(); }
QString SensorO2CalibrationInfoAdapter::resultTime() { return controller->resultTimestamp(); }
int SensorO2CalibrationInfoAdapter::quality() { return controller->qualityIndex(); }
QString SensorO2CalibrationInfoAdapter::resultUser() { return controller->performedByUsername(); }
QString SensorO2CalibrationInfoAdapter::comment() {
    // Without a comment holder the comment is empty, the same answer as for a result nobody
    // commented on.
    auto* comments = controller->calibrationHistoryComments();
    return comments ? comments->o2CalibrationComment() : QString();
}
QString SensorO2CalibrationInfoAdapter::capNumber() { return controller->sensorCapSerial(); }
double SensorO2CalibrationInfoAdapter::slope() { return controller->relativeSlope(); }

// Conductivity: the comment is the results controller's.

SensorCondCalibrationInfoAdapter::SensorCondCalibrationInfoAdapter(CondCalibrationExecutionController* controller,
                                                                   TemperatureController* temperature)
    : controller(controller), temperature(temperature) {}

// Uses the temperature controller passed to the constructor, which may be null; the other adapters
// with a unit ask their settings or run controller for it.
QString SensorCondCalibrationInfoAdapter::temperatureUnit() {
    return temperature ? temperature->temperatureUnit() : QString();
}

QString SensorCondCalibrationInfoAdapter::sensorName() { return controller->calibratedSensorName(); }
QString SensorCondCalibrationInfoAdapter::sensorModel() { return controller->calibratedSensorModel(); }
QString SensorCondCalibrationInfoAdapter::sensorSerial() { return controller->calibratedSensorSerial(); }
QString SensorCondCalibrationInfoAdapter::resultTime() { return controller->resultTimestamp(); }
int SensorCondCalibrationInfoAdapter::quality() { return controller->qualityIndex(); }
QString SensorCondCalibrationInfoAdapter::resultUser() { return controller->performedByUsername(); }
QString SensorCondCalibrationInfoAdapter::comment() {
    auto* comments = controller->resultsController();
    return comments ? comments->condCalibrationComment() : QString();
}
double SensorCondCalibrationInfoAdapter::cellConstant() { return controller->resultCellConstant(); }
double SensorCondCalibrationInfoAdapter::standard() { return controller->calibrationStandard(); }
double SensorCondCalibrationInfoAdapter::standardTemperature() { return controller->resultStandardTemp(); }
bool SensorCondCalibrationInfoAdapter::isAutoCalibration() { return controller->isAutoCalibration(); }
QString SensorCondCalibrationInfoAdapter::standardUnit() { return controller->calibratedSensorUnit(); }
// The compensation and reference the kept result was calibrated with; the sensor's before a result.
namespace {
// Unpacks the generic result into the conductivity type. Returned by value because info is local
// and a reference into it would dangle.
proto::korvane::ds::condcal::CondPayloadData condPayload(CondCalibrationExecutionController* controller) {
    proto::korvane::ds::condcal::CondCalibrationResultInfo info;
    // UnpackTo fails when the stored message is of another type or cannot be parsed. Clearing
    // afterwards drops anything a failed parse left behind, so callers see default fields and can
    // fall back.
    if (!controller->calibrationResult().calib_data().UnpackTo(&info)) info.Clear();
    return info.payload();
}
}  // namespace

QString SensorCondCalibrationInfoAdapter::temperatureCompensation() {
    // The text must be copied: the payload is a temporary that ends with this statement. An empty
    // text counts as not stored and gives way to the sensor's current setting.
    const std::string stored = condPayload(controller).temperaturecompensation();
    return stored.empty() ? controller->tempComp() : QString::fromStdString(stored);
}
QString SensorCondCalibrationInfoAdapter::temperatureRef() {
    // Falls back independently of the compensation, so with only one of the two stored, one text
    // comes from the result and the other from the sensor.
    const std::string stored = condPayload(controller).reftemperature();
    return stored.empty() ? controller->refTemp() : QString::fromStdString(stored);
}

// Turbidity: the payload of the kept result; a result of another type reads as empty.

namespace {

// Works like condPayload, for the turbidity type. Each getter that calls it unpacks the whole
// result again, so code that needs many fields at once should hold one payload.
vex::TurbidityPayloadData turbidityPayload(TurbCalibrationExecutionController* controller) {
    vex::TurbidityCalibrationResultInfo info;
    if (!controller->calibrationResult().calib_data().UnpackTo(&info)) info.Clear();
    return info.payload();
}

}  // namespace

SensorTurbCalibrationInfoAdapter::SensorTurbCalibrationInfoAdapter(TurbCalibrationExecutionController* controller)
    : controller(controller) {}

QString SensorTurbCalibrationInfoAdapter::sensorName() { return controller->calibratedSensorName(); }
QString SensorTurbCalibrationInfoAdapter::sensorModel() { return controller->calibratedSensorModel(); }
QString SensorTurbCalibrationInfoAdapter::sensorSerial() { return controller->calibratedSensorSerial(); }
QString SensorTurbCalibrationInfoAdapter::resultTime() {
    // The completion time in the payload wins; the controller's own timestamp fills in when it is
    // empty, as with a result of another type.
    const std::string completedAt = turbidityPayload(controller).completed_at();
    return completedAt.empty() ? controller->resultTimestamp() : QString::fromStdString(completedAt);
}
// Has no fallback: without a turbidity result this is the field's default, unlike the time and the
// user name, which turn to the controller.
int SensorTurbCalibrationInfoAdapter::quality() { return turbidityPayload(controller).quality(); }
QString SensorTurbCalibrationInfoAdapter::resultUser() {
    // The name stored with the result comes first, so the result keeps its own user even if the
    // controller names someone else.
    const std::string userName = turbidityPayload(controller).user_name();
    return userName.empty() ? controller->performedByUsername() : QString::fromStdString(userName);
}
// Read from the controller and not from the payload, so it follows the controller's comment even
// when the result carries no turbidity data.
QString SensorTurbCalibrationInfoAdapter::comment() { return controller->turbCalibrationComment(); }
bool SensorTurbCalibrationInfoAdapter::isDefaultCalibration() { return turbidityPayload(controller).is_default(); }
int SensorTurbCalibrationInfoAdapter::calibrationPointCount() { return turbidityPayload(controller).cal_points_size(); }
QString SensorTurbCalibrationInfoAdapter::standardsText() {
    // Kept in a local so that the loop below walks a living message; looping directly over the
    // points of the returned temporary would leave the range dangling.
    const vex::TurbidityPayloadData payload = turbidityPayload(controller);
    // Without this return, joining an empty list would leave a bare " FNU" with no number before
    // it.
    if (payload.cal_points().empty()) return {};
    QStringList standards;
    // Up to six significant digits with trailing zeros dropped: points of 0.02, 10.0 and 1000.0
    // become "0.02 / 10 / 1000 FNU". From 1000000 on, this format switches to an exponent, as in
    // "1e+06".
    for (const auto& point : payload.cal_points()) standards << QString::number(point.standard_in_ntu(), 'g', 6);
    return standards.join(QStringLiteral(" / ")) + QStringLiteral(" FNU");
}
