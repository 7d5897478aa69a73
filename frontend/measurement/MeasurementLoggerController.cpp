/*
 * Runs a measurement log from the method's settings to the stored result. Settings are loaded and
 * checked against the connected sensors, startMeasurement fixes sensor, mode and unit of each
 * measured value and opens a session, and logSample then takes one sample per call. Records go to
 * the backend on a writer thread, which shares nothing with the controller but an outcome object
 * of atomics. Stopping first empties that thread, then builds the pages, stores the history row
 * and closes the session; what the backend did not take is handed to the settlement. A separate
 * path, loadSessionResult, rebuilds the same kind of pages from a stored session.
 */
#include "frontend/measurement/MeasurementLoggerController.h"

#include "frontend/clients/MeasurementLogServiceClient.h"
#include "frontend/clients/VexMeasurementResultsServiceClient.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "frontend/core/services/StoredTime.h"
#include "frontend/measurement/IAutomaticExport.h"
#include "frontend/measurement/LogSessionStatus.h"
#include "helpers/MeasurementLogTimeline.h"
#include "frontend/measurement/LogSettlement.h"
#include "frontend/measurement/SensorCalibrationSnapshot.h"
#include "frontend/constants/SensorUnits.h"
#include "frontend/methodeditor/DeviceChannelRegistry.h"
#include "frontend/methodeditor/ITessaroGenericMethodServiceClient.h"
#include "frontend/methodeditor/MethodModuleConstants.h"
#include "frontend/sensors/SensorAdapter.h"
#include "frontend/sensors/SensorListController.h"
#include "frontend/sensors/SensorListModel.h"
#include "calculation/ValueCurrency.h"
#include "helpers/MethodModuleForms.h"
#include "logging/Logger.h"
#include "sensors/utils/MeasuringRangeCheck.h"
#include "sensors/utils/SensorUtils.h"
#include "utils/grpc/ClientChannel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQmlEngine>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <limits>

using korvane::logging::logInformation;
using korvane::logging::logWarning;

namespace korvane::frontend {

namespace gm = proto::korvane::ds::tessaro::methodsetting;
namespace mods = proto::korvane::ds::tessaro::methodsetting::methodModules;
namespace mlog = proto::korvane::ds::measurementlog;
namespace mpb = proto::korvane::ds::measurement;
using MeasuredValue = mods::MeasurementSettings::MeasuredValue;

namespace {

// A key with this prefix names a sensor by the serial number that follows it; other keys name a
// channel of the device.
const QString kSensorKeyPrefix = QStringLiteral("CHANNEL_SENSOR:");
// Final states of a log session: every sample stored, samples missing, cancelled.
const QString& kSessionCompleted = logsession::kCompleted;
const QString& kSessionIncomplete = logsession::kIncomplete;
const QString& kSessionAborted = logsession::kAborted;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A sample whose sensor still shows the reading taken before waits this often, for at most half the
// interval and at most kMaxSampleWaitMs, for the reading due: the backend passes the sensor
// manager's readings on in its own rhythm, a few milliseconds beside the sample time.
constexpr int kSampleRetryMs = 20;
constexpr qint64 kMaxSampleWaitMs = 1000;
// How often what a stopped run owes the backend is sent again.
constexpr int kSettlementRetryMs = 1000;

std::string text(const QString& value) { return value.toStdString(); }
QString text(const std::string& value) { return QString::fromStdString(value); }

// The numbers are compared with the channel type of a sensor in sensorForChannel. 0 stands for a
// key that names no channel.
int channelNumber(const QString& key) {
    if (key == QLatin1String("CHANNEL_1_VEX")) return 1;
    if (key == QLatin1String("CHANNEL_2_VEX")) return 2;
    if (key == QLatin1String("CHANNEL_3_VEX")) return 3;
    if (key == QLatin1String("CHANNEL_4_VEX")) return 4;
    if (key == QLatin1String("CHANNEL_WIRELESS")) return 5;
    return 0;
}

// Callers take 0 as a type that cannot be compared and then skip the type check.
int typeCode(const QString& typeText) { return ::utils::SensorUtils::sensorTypeFromName(typeText); }

// Label shown to the user. A mode id in the method wins and gets its unit in brackets, as in
// "Saturation (%)"; without one the label comes from the value type and, for oxygen and turbidity,
// the submode.
QString measuredValueLabel(const MeasuredValue& value) {
    const QString mode = text(value.measurementmodeid());
    if (!mode.isEmpty()) {
        const QString unit = text(value.measurementunit());
        return unit.isEmpty() ? mode : QStringLiteral("%1 (%2)").arg(mode, unit);
    }
    switch (value.measuredvaluetype()) {
        case mods::MeasurementSettings::kMv: return QStringLiteral("mV");
        case mods::MeasurementSettings::kPh: return QStringLiteral("pH");
        case mods::MeasurementSettings::kMve: return QStringLiteral("mVE");
        case mods::MeasurementSettings::kConductivity: return QStringLiteral("Conductivity");
        case mods::MeasurementSettings::kO2:
            return value.submode() == mods::MeasurementSettings::kO2Saturation ? QStringLiteral("O2 (%)")
                                                                               : QStringLiteral("O2 (mg/l)");
        case mods::MeasurementSettings::kTurbidity:
            return value.submode() == mods::MeasurementSettings::kTurbidityNTU ? QStringLiteral("Turbidity (NTU)")
                                                                               : QStringLiteral("Turbidity (FNU)");
        case mods::MeasurementSettings::kTemperature: return QStringLiteral("Temperature");
        default: return QString();
    }
}

// Unlike the label, this is the name that is matched against the modes of a sensor, so it carries
// no unit. mV and mVE share one mode. An empty result, as for temperature, makes loggedModeFor use
// the mode the sensor is in.
QString configuredMode(const MeasuredValue& value) {
    const QString mode = text(value.measurementmodeid());
    if (!mode.isEmpty()) return mode;
    switch (value.measuredvaluetype()) {
        case mods::MeasurementSettings::kMv:
        case mods::MeasurementSettings::kMve: return QStringLiteral("Voltage");
        case mods::MeasurementSettings::kPh: return QStringLiteral("pH");
        case mods::MeasurementSettings::kConductivity: return QStringLiteral("Conductivity");
        case mods::MeasurementSettings::kO2:
            return value.submode() == mods::MeasurementSettings::kO2Saturation ? QStringLiteral("Saturation")
                                                                               : QStringLiteral("Concentration");
        case mods::MeasurementSettings::kTurbidity:
            return value.submode() == mods::MeasurementSettings::kTurbidityNTU ? QStringLiteral("NTU")
                                                                               : QStringLiteral("FNU");
        default: return QString();
    }
}

// Looks the mode up in the measuring range table of the sensor type, ignoring case. A type the
// table does not hold knows no mode.
bool knownModeOfType(int code, const QString& mode) {
    const auto& table = ::utils::SensorUtils::measuringRangeTable();
    const auto entries = table.find(code);
    if (entries == table.end()) return false;
    for (const auto& entry : entries->second)
        if (entry.name.compare(mode, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The QML engine may delete a parentless object handed to it from a method. The sensor belongs to
// shared pointers, so the ownership is set to C++ before the raw pointer leaves. That pointer does
// not keep the sensor alive.
SensorAdapter* forQml(const std::shared_ptr<SensorAdapter>& sensor) {
    if (!sensor) return nullptr;
    QQmlEngine::setObjectOwnership(sensor.get(), QQmlEngine::CppOwnership);
    return sensor.get();
}

QVariantList toList(const QVector<double>& series) {
    QVariantList list;
    list.reserve(series.size());
    for (double value : series) list << value;
    return list;
}

// A logged value with the decimals the live screen shows for its sensor type, mode, unit and
// range; pH, whose decimals are a setting of the sensor, with three; empty for no number.
QString shownValueText(const QString& sensorType, const QString& mode, const QString& unit, double value) {
    if (!std::isfinite(value)) return {};
    // 7.05123 becomes "7.051", without asking the resolution check below.
    if (mode == korvane::frontend::constants::PARAMETER_PH) return QString::number(value, 'f', 3);
    const auto check = ::utils::SensorUtils::checkMeasurementValueAndResolution(sensorType, mode, unit, value);
    return QString::number(value, 'f', check.resolution);
}

// The start and end value of a measured value's page, as numbers and as shown: the samples first
// and last of the series, or those named.
void addValues(QVariantMap& page, const QVector<double>& logged, const QString& sensorType, const QString& mode,
               const QString& unit, int first = 0, int last = -1) {
    // A negative last means the end of the series. With an empty series it stays -1, so the next
    // check returns and the page has no start or end keys. A first of -1, which loggedSamples
    // gives when nothing was stored, is turned away there too.
    if (last < 0) last = logged.size() - 1;
    if (first < 0 || first > last || last >= logged.size()) return;
    page.insert(QStringLiteral("startValue"), logged[first]);
    page.insert(QStringLiteral("endValue"), logged[last]);
    page.insert(QStringLiteral("startText"), shownValueText(sensorType, mode, unit, logged[first]));
    page.insert(QStringLiteral("endText"), shownValueText(sensorType, mode, unit, logged[last]));
}

}  // namespace

// Members are initialised in the order of their declaration, and the settlement is built from
// logClient and resultsClient, so both must be declared before it. Its callback captures this
// object and reports a history row that was stored late.
MeasurementLoggerController::MeasurementLoggerController(
    QObject* parent, UserMangementController* users, std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
    korvane::frontend::sensors::SensorListController* list, std::shared_ptr<GenericMethodClient> client,
    korvane::sensor::IAutomaticExport* exportController)
    : BaseController(QStringLiteral("MeasurementLoggerController"), parent, std::move(auditTrailClient)),
      userManagement(users),
      sensorList(list),
      methodClient(std::move(client)),
      exporter(exportController),
      logClient(std::make_shared<MeasurementLogServiceClient>(korvane::utils::grpc::backendTarget())),
      resultsClient(std::make_shared<VexMeasurementResultsServiceClient>(korvane::utils::grpc::backendTarget())),
      snapshot(std::make_unique<korvane::sensor::SensorCalibrationSnapshot>()),
      sampleRetry(new QTimer(this)),
      settlement(std::make_unique<LogSettlement>(
          logClient, resultsClient, kSettlementRetryMs,
          [this](const QString& session, const mpb::MeasurementResults& result) { onOwedHistoryStored(session, result); },
          nullptr)) {
    sampleRetry->setInterval(kSampleRetryMs);
    connect(sampleRetry, &QTimer::timeout, this, &MeasurementLoggerController::retryPendingSample);
    // Connected by name, so a changed signal or slot signature shows up at run time and not when
    // compiling.
    if (exporter && exporter->autoExportNotifier())
        connect(exporter->autoExportNotifier(), SIGNAL(autoExportFinished(QVariantMap)), this,
                SLOT(onAutoExportFinished(QVariantMap)));
}

// Records still queued are sent before the thread ends. The settlement goes next, while the object
// its callback points to is still whole.
MeasurementLoggerController::~MeasurementLoggerController() {
    stopLogWriter();
    settlement.reset();
}

bool MeasurementLoggerController::fetchBackendData(bool) { return true; }

// Clears the running flag and nothing more. A sample that is waiting for its reading is dropped by
// retryPendingSample on its next turn; writer, session and series are left to stopMeasurement and
// cancelMeasurement.
bool MeasurementLoggerController::resetController() {
    setRunning(false);
    return true;
}

// Signals a real change only, so repeated calls are harmless to bindings.
void MeasurementLoggerController::setRunning(bool value) {
    if (running == value) return;
    running = value;
    emit measurementRunningChanged();
}

// Samples left out are counted on the calling thread, failed appends on the writer thread, hence
// the atomic load. The sum can still rise while records are queued and is final only after
// stopLogWriter.
int MeasurementLoggerController::missedSamples() const { return samplesSkipped + appends->failed.load(); }

// The samples the run took so far; a sample still waiting for its reading is not counted yet.
int MeasurementLoggerController::samplesSoFar() const { return samplesTaken - (samplePending ? 1 : 0); }

// Emitted on every sample of a cut run, so that the count shown follows.
void MeasurementLoggerController::updateRunCut() {
    const bool wasCut = cut;
    cut = missedSamples() > 0;
    // wasCut gives the one extra signal that takes the notice down when a new run resets the
    // counts.
    if (cut || wasCut) emit runCutChanged();
}

// Each cause with its own count; during the run the count is of the samples so far.
QString MeasurementLoggerController::runCutMessage() const {
    if (!cut) return {};
    const int skipped = samplesSkipped;
    // Read once, so that the cause and the total below agree even if the writer thread counts
    // another failure in between.
    const int failed = appends->failed.load();
    QStringList causes;
    if (skipped == 1)
        causes << QCoreApplication::translate("korvane::frontend::MeasurementLoggerController",
                                              "T_Log_cut_not_current_one_sample",
                                              "the sensors' values were not current for 1 sample");
    else if (skipped > 1)
        causes << QCoreApplication::translate("korvane::frontend::MeasurementLoggerController",
                                              "T_Log_cut_not_current_VAR1_samples",
                                              "the sensors' values were not current for %1 samples")
                      .arg(skipped);
    if (failed == 1)
        causes << QCoreApplication::translate("korvane::frontend::MeasurementLoggerController",
                                              "T_Log_cut_not_stored_one_sample", "1 sample could not be stored");
    else if (failed > 1)
        causes << QCoreApplication::translate("korvane::frontend::MeasurementLoggerController",
                                              "T_Log_cut_not_stored_VAR1_samples", "%1 samples could not be stored")
                      .arg(failed);
    // Two samples left out and one failed append of 40 make 3 missing: the text names both causes,
    // joined by a semicolon, and ends with "3 of 40 samples are missing."
    const int missing = skipped + failed;
    const int total = samplesSoFar();
    QString count;
    if (running && missing == 1)
        count = QCoreApplication::translate("korvane::frontend::MeasurementLoggerController",
                                            "T_Log_cut_one_of_VAR1_samples_so_far_missing",
                                            "1 of the %1 samples so far is missing.")
                    .arg(total);
    else if (running)
        count = QCoreApplication::translate("korvane::frontend::MeasurementLoggerController",
                                            "T_Log_cut_VAR1_of_VAR2_samples_so_far_missing",
                                            "%1 of the %2 samples so far are missing.")
                    .arg(missing)
                    .arg(total);
    else if (missing == 1)
        count = QCoreApplication::translate("korvane::frontend::MeasurementLoggerController",
                                            "T_Log_cut_one_of_VAR1_samples_missing", "1 of %1 samples is missing.")
                    .arg(total);
    else
        count = QCoreApplication::translate("korvane::frontend::MeasurementLoggerController",
                                            "T_Log_cut_VAR1_of_VAR2_samples_missing", "%1 of %2 samples are missing.")
                    .arg(missing)
                    .arg(total);
    // Both texts go in with one call, so a percent sign within the causes is not taken for a
    // placeholder.
    return QCoreApplication::translate("korvane::frontend::MeasurementLoggerController", "T_Log_was_cut_VAR1_VAR2",
                                       "The log was cut: %1. %2")
        .arg(causes.join(QStringLiteral("; ")), count);
}

// The chart shows the first measured value; the others appear on the result pages.
QVariantList MeasurementLoggerController::chartValues() const {
    return values.empty() ? QVariantList() : toList(values.front().values);
}

// Runs parallel to chartValues as long as the first measured value has a sensor, because
// storeSample appends to both.
QVariantList MeasurementLoggerController::chartSampleSeconds() const { return toList(sampleSeconds); }

double MeasurementLoggerController::lastSampleSeconds() const { return sampleSeconds.isEmpty() ? kNaN : sampleSeconds.last(); }

// Finds the connected sensor a channel key stands for, by serial number or by channel number. It
// looks at the sensors connected now, so the answer can change between two calls; a run therefore
// keeps the pointers it got at its start.
std::shared_ptr<SensorAdapter> MeasurementLoggerController::sensorForChannel(const QString& key) const {
    if (!sensorList) return nullptr;
    const auto& sensors = sensorList->connectedSensorModel()->sensors();
    // The prefix alone, with no serial behind it, does not enter here. It falls through to
    // channelNumber, gets 0 and so cannot match a sensor whose serial is empty.
    if (key.startsWith(kSensorKeyPrefix) && key.size() > kSensorKeyPrefix.size()) {
        const QString serial = key.mid(kSensorKeyPrefix.size());
        for (const auto& sensor : sensors)
            if (sensor && sensor->sensorSerial() == serial) return sensor;
        return nullptr;
    }
    // Unknown keys name no channel; they match no sensor, not one without a channel.
    const int number = channelNumber(key);
    if (number == 0) return nullptr;
    for (const auto& sensor : sensors)
        if (sensor && static_cast<int>(sensor->channelType()) == number) return sensor;
    return nullptr;
}

// sensorForChannel with a type check and a log entry for the reason of a failure. An expected type
// that yields code 0 accepts whatever sensor is on the channel.
std::shared_ptr<SensorAdapter> MeasurementLoggerController::findSensorOnChannel(const QString& key,
                                                                                const QString& expectedType) const {
    auto sensor = sensorForChannel(key);
    if (!sensor) {
        logWarning() << "MeasurementLoggerController::findSensorOnChannel - no sensor connected on " << text(key);
        return nullptr;
    }
    const int expected = typeCode(expectedType);
    if (expected != 0 && static_cast<int>(sensor->sensorTypeEnum()) != expected) {
        logWarning() << "MeasurementLoggerController::findSensorOnChannel - sensor on " << text(key) << " is "
                     << text(sensor->sensorType()) << " but the method expects " << text(expectedType);
        return nullptr;
    }
    return sensor;
}

// The mode a run logs. A match returns the sensor's own spelling, because this string is later
// passed to unitForMode and valueForMode. A mode the sensor does not list is returned as
// configured, since validateConfiguredSensors also accepts modes known from the range table.
QString MeasurementLoggerController::loggedModeFor(const LoggedMeasuredValue& value, const SensorAdapter& sensor) const {
    if (value.configuredMode.isEmpty()) return sensor.currentSensorMode();
    for (const QString& mode : sensor.sensorModes())
        if (mode.compare(value.configuredMode, Qt::CaseInsensitive) == 0) return mode;
    return value.configuredMode;
}

// Fetches the method and takes over its settings. The method's identity, timing and measured
// values are replaced only after the interval and total time have passed their check. A false
// result means that there is no usable set of measured values for this method.
bool MeasurementLoggerController::loadActiveMethodSettings(const QString& uuid) {
    if (!methodClient || uuid.isEmpty()) {
        logWarning() << "MeasurementLoggerController::loadActiveMethodSettings - no client or empty method uuid";
        return false;
    }
    gm::GetGenericMethodRequest request;
    request.mutable_uniqueid()->set_uuid(text(uuid));
    gm::GetGenericMethodResponse reply;
    if (!methodClient->GetGenericMethod(request, &reply) || !reply.status().successfull()) {
        logWarning() << "MeasurementLoggerController::loadActiveMethodSettings - failed to load method " << text(uuid);
        return false;
    }
    // These point into the reply, which must outlive them. If a kind of module occurs twice, the
    // last one counts.
    const mods::GeneralSettings* general = nullptr;
    const mods::MeasurementSettings* measurement = nullptr;
    const mods::ResultExportSettings* resultExport = nullptr;
    for (const gm::GenericMethodModule& module : reply.methodsetting().methodmodules()) {
        if (!module.has_tessaro()) continue;
        const auto& settings = module.tessaro();
        if (settings.has_general()) general = &settings.general();
        if (settings.has_measurement()) measurement = &settings.measurement();
        if (settings.has_resultexport()) resultExport = &settings.resultexport();
    }

    // Cleared before the module is looked at, so that a method without export settings does not
    // inherit the path of the method loaded before. An empty path switches the automatic export
    // off.
    exportPath.clear();
    exportFileName.clear();
    exportPdf = exportCsv = exportJson = false;
    if (resultExport) {
        exportPath = text(resultExport->storagelocationpath());
        exportFileName = text(resultExport->filename());
        if (exportFileName.isEmpty()) exportFileName = korvane::tessaro::frontend::methodeditor::DEFAULT_RESULT_FILE_NAME;
        exportPdf = resultExport->exportpdf();
        exportCsv = resultExport->exportcsv();
        exportJson = resultExport->exportjson();
    }

    // Reset for the same reason. A sample ID typed before this call is lost, so setRunSampleId has
    // to come after loading and before the start.
    comment.clear();
    sampleIdPrefix.clear();
    typedSampleId.clear();
    sampleMode = SampleIdMode::None;
    if (general) {
        if (general->sampleidmode() == mods::GeneralSettings::kSampleIdManually) sampleMode = SampleIdMode::Manual;
        else if (general->sampleidmode() == mods::GeneralSettings::kSampleIdAutomatically)
            sampleMode = SampleIdMode::Automatic;
        sampleIdPrefix = text(general->sampleidvalue());
        comment = text(general->comment());
    }
    emit sampleIdChanged();

    if (!measurement || measurement->measuredvalues_size() == 0) {
        logWarning() << "MeasurementLoggerController::loadActiveMethodSettings - method " << text(uuid)
                     << " has no Measurement module with a measured value";
        return false;
    }
    // The first measured value sets the timing of the whole run. An interval of 2 and a total of
    // 30 in minutes give 120 s and 1800 s, that is intervalMs 120000 and durationMinutes 30.
    const MeasuredValue& first = measurement->measuredvalues(0);
    const double factor = first.unit() == mods::MeasurementSettings::kMinutes ? 60.0
                          : first.unit() == mods::MeasurementSettings::kHours ? 3600.0
                                                                              : 1.0;
    const double intervalSeconds = factor * first.measuringinterval();
    const double totalSeconds = factor * first.totaltime();
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(intervalSeconds > 0) || !(totalSeconds > 0)) {
        logWarning() << "MeasurementLoggerController::loadActiveMethodSettings - method " << text(uuid)
                     << " has invalid interval/total time: " << intervalSeconds << " / " << totalSeconds << " s";
        return false;
    }
    const QString newChannel = text(first.channel());
    // Here and below a signal is sent only if the value differs, so loading the same method again
    // does not disturb what is bound to it.
    if (newChannel != channel) {
        channel = newChannel;
        emit desiredChannelChanged();
    }
    const QString newType = text(first.sensortype());
    if (newType != sensorType) {
        sensorType = newType;
        emit desiredSensorTypeChanged();
    }
    // Fractions of a millisecond are cut off: 1.2345 s becomes 1234 ms.
    const int newInterval = static_cast<int>(intervalSeconds * 1000.0);
    if (newInterval != intervalMs) {
        intervalMs = newInterval;
        emit measureIntervalChanged();
    }
    const double newDuration = totalSeconds / 60.0;
    if (newDuration != durationMinutes) {
        durationMinutes = newDuration;
        emit maxDurationMinutesChanged();
    }
    methodUuid = uuid;
    methodName = text(reply.methodsetting().header().name());
    methodVersion = text(reply.methodsetting().header().version());
    measuringSpeed = korvane::tessaro::measuringSpeedText(first.measuringspeed());
    firstLabel = measuredValueLabel(first);

    // Values without a channel are left out. The numbers written to the log count positions in
    // this list, so for a method with channels A, none and B the value on B gets number 2.
    values.clear();
    for (const MeasuredValue& value : measurement->measuredvalues()) {
        const QString key = text(value.channel());
        if (key.isEmpty() || key == QLatin1String("none")) continue;
        LoggedMeasuredValue entry;
        entry.channel = key;
        entry.displayLabel = text(value.displaylabel());
        entry.expectedSensorType = text(value.sensortype());
        entry.label = measuredValueLabel(value);
        entry.configuredMode = configuredMode(value);
        values.push_back(std::move(entry));
    }
    emit measuredValueSensorsChanged();
    return true;
}

// Checks each measured value against the sensor connected for it and collects the messages instead
// of stopping at the first, so that the user sees what has to be changed in one go. It changes
// nothing and is to be asked before startMeasurement, which logs what it finds without these
// checks.
QVariantMap MeasurementLoggerController::validateConfiguredSensors() {
    QStringList messages;
    if (values.empty())
        messages << QCoreApplication::translate("korvane::frontend::MeasurementLoggerController", "T_The_active_method_has_no_measured_value_configured_",
                       "The active method has no measured value configured.");
    for (const LoggedMeasuredValue& value : values) {
        // A key that holds a serial number is replaced by the label stored in the method, if there
        // is one; other keys get the name of their channel.
        const QString label = value.channel.startsWith(kSensorKeyPrefix) && !value.displayLabel.isEmpty()
                                  ? value.displayLabel
                                  : korvane::tessaro::frontend::methodeditor::DeviceChannelRegistry::channelDisplayLabel(
                                        value.channel);
        const QString name = value.label.isEmpty() ? value.configuredMode : value.label;
        const auto sensor = sensorForChannel(value.channel);
        if (!sensor) {
            messages << QCoreApplication::translate("korvane::frontend::MeasurementLoggerController", "T_VAR1_no_sensor_connected_VAR2_required_", "%1: no sensor connected (%2 required).")
                            .arg(label, name);
            // The checks below need a sensor, so a value gets one message at most.
            continue;
        }
        const QString type =
            sensor->sensorType().isEmpty() ? QCoreApplication::translate("korvane::frontend::MeasurementLoggerController", "T_Unknown_sensor_type", "unknown") : sensor->sensorType();
        const int expected = typeCode(value.expectedSensorType);
        const int actual = static_cast<int>(sensor->sensorTypeEnum());
        if (expected != 0 && actual != expected) {
            messages << QCoreApplication::translate("korvane::frontend::MeasurementLoggerController", "T_VAR1_the_method_expects_a_VAR2_sensor_but_a_VAR3_sensor_is_connected_",
                           "%1: the method expects a %2 sensor, but a %3 sensor is connected.")
                            .arg(label, value.expectedSensorType, type);
            continue;
        }
        // Without a configured mode the run logs the one the sensor is in, so there is nothing to
        // compare.
        if (value.configuredMode.isEmpty()) continue;
        bool offered = false;
        for (const QString& mode : sensor->sensorModes())
            offered = offered || mode.compare(value.configuredMode, Qt::CaseInsensitive) == 0;
        // A mode passes if the sensor lists it or if the range table knows it for the sensor's
        // type. The second way admits a mode of that type which is absent from the sensor's own
        // list.
        if (!offered && !knownModeOfType(actual, value.configuredMode))
            messages << QCoreApplication::translate("korvane::frontend::MeasurementLoggerController", "T_VAR1_VAR2_cannot_be_measured_by_the_connected_VAR3_sensor_",
                           "%1: %2 cannot be measured by the connected %3 sensor.")
                            .arg(label, name, type);
    }
    if (!messages.isEmpty())
        logWarning() << "MeasurementLoggerController::validateConfiguredSensors - method " << text(methodUuid)
                     << " cannot be started: " << text(messages.join(QLatin1Char(' ')));
    // One message per line for the screen; the log entry above has them on one line.
    return {{QStringLiteral("valid"), messages.isEmpty()}, {QStringLiteral("message"), messages.join(QLatin1Char('\n'))}};
}

// Values without a sensor are skipped, so a position in this list is not the index that
// sensorForMeasuredValue expects, which counts all measured values.
QVariantList MeasurementLoggerController::measuredValueSensors() const {
    QVariantList list;
    for (const LoggedMeasuredValue& value : values) {
        const auto sensor = sensorForChannel(value.channel);
        if (!sensor) continue;
        list << QVariantMap{{QStringLiteral("sensor"), QVariant::fromValue(forQml(sensor))},
                            {QStringLiteral("displayMode"), loggedModeFor(value, *sensor)}};
    }
    return list;
}

SensorAdapter* MeasurementLoggerController::sensorForMeasuredValue(int index) {
    // The index comes from outside, so it is checked before the cast to an unsigned type.
    if (index < 0 || index >= static_cast<int>(values.size())) return nullptr;
    return forQml(sensorForChannel(values[static_cast<std::size_t>(index)].channel));
}

// Used by the next run and only in manual mode; assignRunSampleId clears it in every mode.
void MeasurementLoggerController::setRunSampleId(const QString& id) { typedSampleId = id.trimmed(); }

void MeasurementLoggerController::assignRunSampleId() {
    switch (sampleMode) {
        case SampleIdMode::Manual: runSampleIdText = typedSampleId; break;
        case SampleIdMode::Automatic:
            // The counter belongs to the method of the last automatic run. With the prefix "Water"
            // two runs get "Water 1" and "Water 2"; after an automatic run of another method it
            // begins at 1 again.
            if (methodUuid != automaticMethodUuid) {
                automaticMethodUuid = methodUuid;
                automaticCounter = 1;
            }
            runSampleIdText = QStringLiteral("%1 %2").arg(
                sampleIdPrefix.isEmpty() ? QStringLiteral("Sample") : sampleIdPrefix, QString::number(automaticCounter));
            ++automaticCounter;
            break;
        case SampleIdMode::None: runSampleIdText.clear(); break;
    }
    // A typed ID holds for one run. The next manual run without a new entry has an empty one.
    typedSampleId.clear();
    logInformation() << "MeasurementLoggerController::assignRunSampleId - run of method " << text(methodUuid)
                     << " has sample ID " << text(runSampleIdText);
    emit sampleIdChanged();
}

// Lets go of the sensors and empties the series of all measured values together with their common
// times, which have to stay equally long. The start clears the modes and units as well, since it
// determines them anew; cancelling keeps them.
void MeasurementLoggerController::releaseSensors(bool clearModes) {
    for (LoggedMeasuredValue& value : values) {
        value.sensor.reset();
        if (clearModes) {
            value.loggedMode.clear();
            value.unit.clear();
        }
        value.values.clear();
        value.temperatures.clear();
    }
    sampleSeconds.clear();
}

// Begins a run with the sensor of the given uuid as source of the first measured value. The state
// of the run before is cleared before anything of the new one is set, and the session is opened
// last because it records the sensors, modes and units found here.
void MeasurementLoggerController::startMeasurement(const QString& sensorUuid) {
    // Without a configured list the run still logs one value, made from the desired channel,
    // sensor type and label.
    if (values.empty()) {
        LoggedMeasuredValue entry;
        entry.channel = channel;
        entry.expectedSensorType = sensorType;
        entry.label = firstLabel;
        values.push_back(std::move(entry));
    }
    releaseSensors(true);
    emit chartValuesChanged();
    samplesTaken = samplesSkipped = 0;
    samplePending = false;
    sampleRetry->stop();
    readings.clear();
    // Zero point for the elapsed time of the samples and for the duration of the session.
    runStartMs = korvane::calculation::monotonicNowMs();
    // A new object instead of zeroed counters: an append job holds the outcome of its own run and
    // cannot count into this one. updateRunCut reads it, so it has to be there first.
    appends = std::make_shared<AppendOutcome>();
    updateRunCut();
    // The notice belongs to the run before. With the session forgotten, onOwedHistoryStored
    // ignores that run's late row, which would otherwise replace the result of this run.
    if (!historyOwedFor.isEmpty()) {
        historyOwedFor.clear();
        emit historyPendingChanged();
    }
    assignRunSampleId();
    setRunning(true);

    primarySensor.reset();
    if (sensorList) {
        for (const auto& sensor : sensorList->connectedSensorModel()->sensors()) {
            if (!sensor || sensor->sensorUuid() != sensorUuid) continue;
            primarySensor = sensor;
            break;
        }
        if (primarySensor) primarySensor->setAutoReadStartTime(storedTimeNow());
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        LoggedMeasuredValue& value = values[i];
        // The first value takes the sensor the caller chose, without a check of channel or type;
        // the others are looked up by their channel. A value with no sensor stays in the list, so
        // the numbers of those behind it do not shift.
        value.sensor = i == 0 ? primarySensor : findSensorOnChannel(value.channel, value.expectedSensorType);
        if (!value.sensor) continue;
        // Mode and unit are held for the whole run, so switching the sensor's display mode in
        // between does not mix two quantities in one series.
        value.loggedMode = loggedModeFor(value, *value.sensor);
        value.unit = value.sensor->unitForMode(value.loggedMode);
        logInformation() << "MeasurementLoggerController::startMeasurement - channel " << text(value.channel)
                         << " logs mode " << text(value.loggedMode) << " in " << text(value.unit);
    }
    // The session is opened on this thread and its uuid is known before the first sample, which
    // needs it for its record.
    startLogWriter();
    openLogSession();
}

// Takes the sample that is due now and returns the first measured value. NaN means that none was
// stored by this call: it was left out, or it waits for its reading and comes later with
// sampleLoggedLate.
double MeasurementLoggerController::logSample() {
    if (values.empty()) return kNaN;
    // A tick while the sample before still waits: that one found no reading in time.
    if (samplePending) leaveOutPendingSample();
    // Counted before the outcome is known, so samples left out are part of the total that the
    // missing ones are set against.
    ++samplesTaken;
    const qint64 now = korvane::calculation::monotonicNowMs();
    switch (sampleReadiness(now, nullptr, nullptr)) {
        case SampleReadiness::Ready: return storeSample();
        case SampleReadiness::Due:
            // The reading of this sample time is on its way: taken as soon as it is there.
            samplePending = true;
            // An interval of 1000 ms allows 500 ms of waiting; one of 10 s allows 1000 ms, not
            // 5000. The wait thus ends before the next sample is due.
            sampleDeadlineMs = now + std::min<qint64>(kMaxSampleWaitMs, intervalMs / 2);
            sampleRetry->start();
            return kNaN;
        case SampleReadiness::NotCurrent: break;
    }
    leaveOutSample();
    return kNaN;
}

// Ready: every sensor's values are current. Due: some sensor still shows the reading the run took
// last, within the limit, and the others are current. Otherwise not current, with the first such
// sensor's channel and why.
MeasurementLoggerController::SampleReadiness MeasurementLoggerController::sampleReadiness(qint64 now, QString* channelOut,
                                                                                          QString* why) const {
    // One sensor that is not current outweighs others that are merely due, whatever their order in
    // the list. Measured values without a sensor do not hold the sample up.
    bool due = false;
    for (const LoggedMeasuredValue& value : values) {
        QString reason;
        if (!value.sensor || readings.current(*value.sensor, now, &reason)) continue;
        if (readings.awaitsNext(*value.sensor, now)) {
            due = true;
            continue;
        }
        if (channelOut) *channelOut = value.channel;
        if (why) *why = reason;
        return SampleReadiness::NotCurrent;
    }
    return due ? SampleReadiness::Due : SampleReadiness::Ready;
}

void MeasurementLoggerController::retryPendingSample() {
    // A run no longer running (reset) takes no sample.
    if (!samplePending || !running) {
        samplePending = false;
        sampleRetry->stop();
        return;
    }
    const qint64 now = korvane::calculation::monotonicNowMs();
    const SampleReadiness readiness = sampleReadiness(now, nullptr, nullptr);
    // Waiting goes on only while the reading is due and there is time left. If a sensor stops
    // being current in the meantime, the wait ends at once, before the deadline.
    if (readiness == SampleReadiness::Due && now < sampleDeadlineMs) return;
    // Cleared before the sample is stored or left out: both end in updateRunCut, and the count
    // shown by its signal would otherwise be one too low.
    samplePending = false;
    sampleRetry->stop();
    if (readiness == SampleReadiness::Ready) {
        const double first = storeSample();
        // logSample has long returned NaN for this sample, so its value is delivered by signal.
        emit sampleLoggedLate(first);
        return;
    }
    leaveOutSample();
}

// Gives up the waiting sample. logSample calls this before it raises samplesTaken, so the log
// entry carries the number of the sample that waited and not that of the new one.
void MeasurementLoggerController::leaveOutPendingSample() {
    samplePending = false;
    sampleRetry->stop();
    leaveOutSample();
}

// The sample of this sample time is left out whole: a sensor shows no current values.
void MeasurementLoggerController::leaveOutSample() {
    QString channelText;
    QString why;
    // The state is asked for again to get channel and cause. It may have changed since the
    // decision, and the sample is left out all the same.
    if (sampleReadiness(korvane::calculation::monotonicNowMs(), &channelText, &why) != SampleReadiness::NotCurrent) {
        // Still the reading taken before: none came in time.
        for (const LoggedMeasuredValue& value : values)
            if (value.sensor && readings.awaitsNext(*value.sensor, korvane::calculation::monotonicNowMs())) {
                channelText = value.channel;
                why = QString::fromLatin1(korvane::calculation::describe(korvane::calculation::ValueCurrency::Repeated));
                break;
            }
    }
    // Nothing is added to the series or the times, so the samples after the gap keep their true
    // distance on the time axis.
    ++samplesSkipped;
    logWarning() << "MeasurementLoggerController::logSample - the values of " << text(channelText)
                 << " are not current (" << text(why) << "); sample " << samplesTaken << " is left out";
    updateRunCut();
}

// A run that ends while its last sample still waits: that sample time was not reached by a reading,
// and the run did not take it.
void MeasurementLoggerController::withdrawPendingSample() {
    if (!samplePending) return;
    samplePending = false;
    sampleRetry->stop();
    // A last look: a reading that came after the last retry still makes a full sample.
    if (sampleReadiness(korvane::calculation::monotonicNowMs(), nullptr, nullptr) == SampleReadiness::Ready) {
        const double first = storeSample();
        emit sampleLoggedLate(first);
        return;
    }
    // Taken back so that it counts neither as missing nor in the planned samples of the session.
    // With 10 samples begun and the tenth waiting, 9 remain and the log entry names number 10.
    --samplesTaken;
    logInformation() << "MeasurementLoggerController - the run ended before the reading of sample "
                     << samplesTaken + 1 << " came; the sample is not taken";
}

// Reads all sensors in one pass and writes the values to the series in memory and to one record
// for the backend. Callers have made sure that the readings are current. The result is the first
// measured value, or NaN if that one has no sensor.
double MeasurementLoggerController::storeSample() {
    mlog::AppendLogRecordRequest record;
    record.set_sessionuuid(text(sessionUuid));
    double first = kNaN;
    for (std::size_t i = 0; i < values.size(); ++i) {
        LoggedMeasuredValue& value = values[i];
        if (!value.sensor) continue;
        // Marks the reading as used. Without this the next sample could not tell a repeated
        // reading from a new one.
        readings.take(*value.sensor);
        const double reading = value.sensor->valueForMode(value.loggedMode);
        const double temperature = value.sensor->sensorTemperature();
        value.values << reading;
        value.temperatures << temperature;
        mlog::MeasurementLogValue& entry = *record.mutable_data()->add_values();
        entry.set_channel(text(value.channel));
        entry.set_value(reading);
        entry.set_temperature(temperature);
        entry.set_errorcode(0);
        entry.set_measuredatts(text(storedTimeTextWithMs(value.sensor->measuredAt())));
        // Counts from 1 as in openLogSession; this number links a value in a record to its sensor
        // entry in the session.
        entry.set_measuredvaluenumber(static_cast<int>(i) + 1);
        if (i == 0) first = reading;
    }
    // Index of this sample in the series, taken before the time is appended. The append job hands
    // it back, which is how loggedSamples knows the stored ones.
    const int sample = sampleSeconds.size();
    // The time actually passed, not sample number times interval: a late sample stored after 2300
    // ms is charted at 2.3 s.
    const qint64 ownMs = korvane::calculation::monotonicNowMs() - runStartMs;
    record.mutable_data()->set_elapsedms(ownMs);
    record.mutable_data()->set_takenatts(text(storedTimeNow()));
    sampleSeconds << double(ownMs) / 1000.0;
    emit chartValuesChanged();
    // Without a session the sample lives in memory only and the run goes on.
    if (!sessionUuid.isEmpty()) postLogRecord(record, sample);
    updateRunCut();
    return first;
}

// Ends a run and stores it. The order matters: the waiting sample may still add a record, the
// writer must be empty before missing samples are counted and the stored ends are known, and the
// history row needs the session uuid that closing clears.
void MeasurementLoggerController::stopMeasurement(const QString&, int) {
    withdrawPendingSample();
    stopLogWriter();
    updateRunCut();
    if (cut)
        logWarning() << "MeasurementLoggerController::stopMeasurement - " << missedSamples() << " of " << samplesTaken
                     << " samples are missing, the run is stored as " << text(kSessionIncomplete);
    buildResultPages();
    // Copied because closeLogSession clears the member, while the settlement needs it below.
    const QString session = sessionUuid;
    storeHistoryResult();
    closeLogSession(cut ? kSessionIncomplete : kSessionCompleted);
    if (owedHistory || owedClose) {
        logWarning() << "MeasurementLoggerController::stopMeasurement - session " << text(session)
                     << " is owed its " << (owedHistory ? "history row" : "") << (owedHistory && owedClose ? " and " : "")
                     << (owedClose ? "close" : "") << ", sent again until the backend takes it";
        // Set before the debt is handed over, so that the callback finds the session it reports
        // on.
        historyOwedFor = owedHistory ? session : QString();
        // The exchange leaves both members empty, so the next run starts without debts of this
        // one.
        settlement->owe({session, std::exchange(owedHistory, std::nullopt), std::exchange(owedClose, std::nullopt)});
    }
    setRunning(false);
    // The count is now of the whole run.
    if (cut) emit runCutChanged();
    emit historyPendingChanged();
    // Comes last since it depends on the history row: a run whose row is still owed has no stored
    // result to export and is reported as a failed export.
    autoExportResult();
}

// Ends a run without result pages, history row or export. A waiting sample is dropped, but records
// already queued are still sent, and the session stays in the backend with the aborted status. If
// that status cannot be set, the settlement sends it again.
void MeasurementLoggerController::cancelMeasurement() {
    samplePending = false;
    sampleRetry->stop();
    stopLogWriter();
    const QString session = sessionUuid;
    closeLogSession(kSessionAborted);
    if (owedClose) settlement->owe({session, std::nullopt, std::exchange(owedClose, std::nullopt)});
    resetController();
    releaseSensors(false);
    emit chartValuesChanged();
}

void MeasurementLoggerController::buildResultPages() {
    pages.clear();
    resultChart.clear();
    resultSeconds = toList(sampleSeconds);
    // The pages begin and end with samples the backend holds. If the first and the last of ten
    // appends failed, they show samples 1 and 8, while the chart below still has all ten.
    const auto [first, last] = loggedSamples();
    for (const LoggedMeasuredValue& value : values) {
        QVariantMap page{{QStringLiteral("parameterType"), value.label},
                         {QStringLiteral("unit"), value.unit},
                         {QStringLiteral("channel"), value.channel},
                         {QStringLiteral("sensorType"),
                          value.sensor ? value.sensor->sensorType() : value.expectedSensorType}};
        addValues(page, value.values, value.sensor ? value.sensor->sensorType() : value.expectedSensorType,
                  value.loggedMode, value.unit, first, last);
        // The series is empty for a value without a sensor, and first is -1 if nothing was stored;
        // in both cases the page gets no temperatures.
        if (first >= 0 && last < value.temperatures.size()) {
            page.insert(QStringLiteral("startTemperature"), value.temperatures[first]);
            page.insert(QStringLiteral("endTemperature"), value.temperatures[last]);
        }
        pages << page;
    }
    if (!values.empty()) resultChart = toList(values.front().values);
    emit resultPagesChanged();
}

// --- persistence of a run ---

void MeasurementLoggerController::startLogWriter() {
    // A writer that is already running is kept, so a second start does not leak a thread.
    if (writerThread) return;
    writerThread = new QThread;
    writerThread->setObjectName(QStringLiteral("MeasurementLogWriter"));
    // Has no parent, because Qt does not move an object with a parent to another thread. It only
    // serves as the target the append jobs are queued on.
    writer = new QObject;
    writer->moveToThread(writerThread);
    writerThread->start(QThread::currentThread()->priority());
}

// Empties the queue and ends the writer thread. The caller waits for the sending, so a slow
// backend delays it. It must not run on the writer thread itself, which would then wait for its
// own queue.
void MeasurementLoggerController::stopLogWriter() {
    if (!writerThread) return;
    // Returns once every record queued before it has been sent.
    QMetaObject::invokeMethod(writer, [] {}, Qt::BlockingQueuedConnection);
    // The writer is deleted after the thread has ended, so no job can be running on it any more.
    writerThread->quit();
    writerThread->wait();
    delete writer;
    writer = nullptr;
    delete writerThread;
    writerThread = nullptr;
}

// Creates the session in the backend. The uuid stays empty if that fails, and this is the mark by
// which the sampling, the history row and the closing know that there is no session; the run
// itself is not stopped.
void MeasurementLoggerController::openLogSession() {
    sessionUuid.clear();
    sessionData.Clear();
    sessionData.set_startedatts(text(storedTimeNow()));
    if (userManagement) sessionData.set_username(text(userManagement->currentUser()));
    // Whole seconds: 500 ms is stored as 0, for which loadSessionResult uses a label step of 15.
    sessionData.set_measureintervalseconds(intervalMs / 1000);
    sessionData.set_totaltimeminutes(durationMinutes);
    sessionData.set_methodversion(text(methodVersion));
    sessionData.set_measuringspeed(measuringSpeed);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const LoggedMeasuredValue& value = values[i];
        mlog::MeasurementLogSensorInfo& info = *sessionData.add_sensors();
        info.set_channel(text(value.channel));
        info.set_measuredvaluenumber(static_cast<int>(i) + 1);
        info.set_parametertype(text(value.label));
        // A value without a sensor is still listed, with channel, number and label, so the session
        // shows what was meant to be logged.
        if (!value.sensor) continue;
        info.set_sensortype(text(value.sensor->sensorType()));
        info.set_serialnumber(text(value.sensor->sensorSerial()));
        info.set_unit(text(value.unit));
        info.set_measurementmode(text(value.loggedMode));
    }
    mlog::MeasurementLogSession session;
    session.set_methodsettinguuid(text(methodUuid));
    session.set_status(text(logsession::kRunning));
    if (userManagement) session.set_createdbyuseruuid(text(userManagement->currentUserUuid()));
    *session.mutable_data() = sessionData;
    proto::korvane::ds::common::UniqueIDResponse reply;
    // The call itself and the status in the reply can each fail, so both are checked; this holds
    // for the other backend calls here too.
    if (logClient->CreateLogSession(session, &reply) && reply.status().successfull()) {
        sessionUuid = text(reply.uuid());
        logInformation() << "MeasurementLoggerController::openLogSession - created log session " << text(sessionUuid);
    } else {
        logWarning() << "MeasurementLoggerController::openLogSession - failed to create log session for method "
                     << text(methodUuid) << " - records will not be persisted";
    }
}

// Sends one record on the writer thread. The job holds copies of the record and shared pointers to
// client and outcome but not this object, so it needs no lock and cannot be affected by a new run.
void MeasurementLoggerController::postLogRecord(const mlog::AppendLogRecordRequest& record, int sample) {
    // Not sent again later: the backend stamps a record with the time it takes it. The records go
    // one after another, so the last one taken is the latest.
    auto append = [client = logClient, record, outcome = appends, sample] {
        proto::korvane::ds::status::RequestStatus reply;
        if (client->AppendLogRecord(record, &reply) && reply.successfull()) {
            // The exchange succeeds only while firstStored is still -1, so the first success stays
            // and later ones move lastStored alone. If sample 0 fails and 1 and 2 are stored, the
            // result is 1 and 2.
            int none = -1;
            outcome->firstStored.compare_exchange_strong(none, sample);
            outcome->lastStored.store(sample);
            return;
        }
        outcome->failed.fetch_add(1);
        logWarning() << "MeasurementLoggerController::postLogRecord - failed to append log record to session "
                     << record.sessionuuid() << ", the sample is missing from the run";
    };
    // Queued jobs run in the order they were posted. Without a writer the record is sent on the
    // calling thread, which waits for the reply.
    if (writer) QMetaObject::invokeMethod(writer, append, Qt::QueuedConnection);
    else append();
}

// Called once the writer has sent every record.
std::pair<int, int> MeasurementLoggerController::loggedSamples() const {
    // With no session nothing could fail to be stored, so all samples in memory count: 0 to 9 for
    // ten, and -1 twice for none.
    if (sessionUuid.isEmpty()) return {sampleSeconds.isEmpty() ? -1 : 0, int(sampleSeconds.size()) - 1};
    return {appends->firstStored.load(), appends->lastStored.load()};
}

// Enters the run in the measurement history. The result of the run before is cleared first, so a
// failure cannot lead to the export of an old one.
void MeasurementLoggerController::storeHistoryResult() {
    storedResults.Clear();
    stored = false;
    historyOwedFor.clear();
    if (sessionUuid.isEmpty()) {
        logWarning() << "MeasurementLoggerController::storeHistoryResult - no open log session, "
                        "run will not appear in the measurement history";
        return;
    }
    const mpb::AddMeasurementResults request = historyRequest();
    mpb::MeasurementResultsResponse reply;
    if (resultsClient->AddNewMeasurementResult(request, &reply) && reply.status().successfull()) {
        storedResults = reply.measurementresults();
        stored = true;
    } else {
        logWarning() << "MeasurementLoggerController::storeHistoryResult - failed to store history row for session "
                     << text(sessionUuid);
        // Kept as it was built, so a later attempt sends the values and times of the end of the
        // run.
        owedHistory = request;
    }
}

// The history result of the run: its values those of the samples the log holds.
mpb::AddMeasurementResults MeasurementLoggerController::historyRequest() const {
    const auto [first, last] = loggedSamples();
    // Taken once, so all values of the run carry the same end time.
    const std::string storedAt = text(storedTimeNow());
    mpb::MeasurementResults results;
    if (userManagement) {
        results.mutable_header()->set_createdbyuseruuid(text(userManagement->currentUserUuid()));
        results.set_username(text(userManagement->currentUser()));
    }
    results.set_methodname(methodName.isEmpty() ? std::string("Measurement Logger") : text(methodName));
    results.set_measurementlogsessionuuid(text(sessionUuid));
    results.set_sample_id(text(runSampleIdText));
    results.set_comment(text(comment));
    for (const LoggedMeasuredValue& value : values) {
        mpb::Result& result = *results.add_result();
        result.set_sensorslot(text(value.channel));
        result.set_measuredunit(text(value.unit));
        result.set_measuredtemperatureunit("\u00B0C");
        result.set_autoreadstarttime(sessionData.startedatts());
        result.set_autoreadendtime(storedAt);
        result.set_autoreadenddatetime(storedAt);
        // The history holds the last stored sample, rounded as on the live screen. A value without
        // samples leaves the field unset, which is not the same as a measured zero.
        if (first >= 0 && last < value.values.size())
            result.set_measuredvalue(text(shownValueText(value.sensor ? value.sensor->sensorType() : value.expectedSensorType,
                                                         value.loggedMode, value.unit, value.values[last])));
        if (first >= 0 && last < value.temperatures.size())
            result.set_measuredtemperature(text(QString::number(value.temperatures[last], 'f', 1)));
        // A value without a sensor keeps its row, with the type the method asked for in place of
        // the actual one.
        if (!value.sensor) {
            result.set_sensortype(text(value.expectedSensorType));
            continue;
        }
        result.set_sensoruuid(text(value.sensor->sensorUuid()));
        result.set_sensorname(text(value.sensor->sensorName()));
        result.set_sensortype(text(value.sensor->sensorType()));
        result.set_serialnumber(text(value.sensor->sensorSerial()));
        result.set_measuredmode(text(value.loggedMode));
        snapshot->fetch(value.sensor->sensorUuid(), value.sensor->sensorType(), &result);
    }
    mpb::AddMeasurementResults request;
    *request.mutable_measurementresults() = std::move(results);
    return request;
}

void MeasurementLoggerController::onOwedHistoryStored(const QString& session, const mpb::MeasurementResults& result) {
    // An empty session has to be turned away first: when nothing is owed historyOwedFor is empty
    // too, and the two would match.
    if (session.isEmpty() || session != historyOwedFor) return;
    historyOwedFor.clear();
    storedResults = result;
    stored = true;
    emit historyPendingChanged();
}

QString MeasurementLoggerController::historyPendingMessage() const {
    if (historyOwedFor.isEmpty()) return {};
    return QCoreApplication::translate("korvane::frontend::MeasurementLoggerController", "T_Log_not_in_history_yet",
                                       "The run is not in the history yet: it is entered once the backend is back.");
}

// Writes the end data and the final status to the session. The whole session data is sent again,
// which is why openLogSession keeps it in a member.
void MeasurementLoggerController::closeLogSession(const QString& status) {
    // Released even if there is no session to close.
    primarySensor.reset();
    if (sessionUuid.isEmpty()) return;
    sessionData.set_finishedatts(text(storedTimeNow()));
    sessionData.set_durationms(korvane::calculation::monotonicNowMs() - runStartMs);
    // Includes the samples left out or not stored, so the number of records in the session can be
    // held against it.
    sessionData.set_plannedsamples(samplesTaken);
    mlog::UpdateLogSessionDataRequest request;
    request.set_sessionuuid(text(sessionUuid));
    *request.mutable_data() = sessionData;
    request.set_status(text(status));
    proto::korvane::ds::status::RequestStatus reply;
    if (logClient->UpdateLogSessionData(request, &reply) && reply.successfull()) {
        logInformation() << "MeasurementLoggerController::closeLogSession - session " << text(sessionUuid)
                         << " closed with status " << text(status);
    } else {
        logWarning() << "MeasurementLoggerController::closeLogSession - failed to set session " << text(sessionUuid)
                     << " to status " << text(status);
        // The complete request is kept, so sending it later does not change the finish time or the
        // duration.
        owedClose = request;
    }
    // Cleared after a failure as well; from here on the request holds the only copy the settlement
    // needs to name the session to the backend.
    sessionUuid.clear();
}

void MeasurementLoggerController::autoExportResult() {
    autoExportError.clear();
    // No path means that the method asks for no automatic export, which is not a failure.
    if (exportPath.isEmpty()) return;
    if (!stored) {
        logWarning() << "MeasurementLoggerController::autoExportResult - the run was not stored, "
                        "there is nothing to export";
        recordAutoExportFailure(QString());
        return;
    }
    if (!exporter) {
        logWarning() << "MeasurementLoggerController::autoExportResult - no export controller available";
        recordAutoExportFailure(QString());
        return;
    }
    logInformation() << "MeasurementLoggerController::autoExportResult - exporting the finished run to "
                     << text(exportPath);
    // false is reported right away. Otherwise the outcome comes later through
    // onAutoExportFinished.
    if (!exporter->autoExportResult(storedResults, exportPath, exportFileName, exportPdf, exportCsv, exportJson))
        recordAutoExportFailure(QString());
}

// Keeps a general message, with the detail on a second line if there is one, and signals it. The
// text stays until takeAutoExportError fetches it or another export starts or succeeds.
void MeasurementLoggerController::recordAutoExportFailure(const QString& detail) {
    autoExportError = QCoreApplication::translate("korvane::frontend::MeasurementLoggerController", "T_The_results_could_not_be_exported_automatically_",
                         "The results could not be exported automatically.");
    if (!detail.isEmpty()) autoExportError += QLatin1Char('\n') + detail;
    emit autoExportFailed();
}

void MeasurementLoggerController::onAutoExportFinished(const QVariantMap& map) {
    if (map.value(QStringLiteral("status")).toBool()) {
        logInformation() << "MeasurementLoggerController - automatic export of the finished run completed";
        autoExportError.clear();
        return;
    }
    const QString detail = map.value(QStringLiteral("errorMsg")).toString();
    logWarning() << "MeasurementLoggerController - automatic export of the finished run failed: " << text(detail);
    recordAutoExportFailure(detail);
}

// Hands the message out once: the swap leaves the member empty, so a second call returns an empty
// text.
QString MeasurementLoggerController::takeAutoExportError() {
    QString error;
    error.swap(autoExportError);
    return error;
}

// Builds the result view of a stored session from its records, with page keys like those of
// buildResultPages. The members of the current run are not touched. If the session or its records
// cannot be loaded, the map holds valid = false and no other key.
QVariantMap MeasurementLoggerController::loadSessionResult(const QString& uuid) {
    const QVariantMap invalid{{QStringLiteral("valid"), false}};
    proto::korvane::ds::common::UniqueID id;
    id.set_uuid(text(uuid));
    mlog::MeasurementLogSessionResponse session;
    if (!logClient->GetLogSession(id, &session) || !session.status().successfull()) {
        logWarning() << "MeasurementLoggerController::loadSessionResult - failed to load session " << text(uuid);
        return invalid;
    }
    mlog::MeasurementLogRecordListResponse records;
    if (!logClient->GetLogRecords(id, &records) || !records.status().successfull()) {
        logWarning() << "MeasurementLoggerController::loadSessionResult - failed to load records of session "
                     << text(uuid);
        return invalid;
    }
    const mlog::MeasurementLogSessionData& data = session.session().data();
    const int charted = data.sensors_size() > 0 ? data.sensors(0).measuredvaluenumber() : 0;
    // Keyed by the measured value number. A value missing in some records simply has a shorter
    // series.
    QMap<int, QVector<double>> series;
    QMap<int, QVector<double>> temperatures;
    // The charted samples' times on the run's own time, in the order taken; where one cannot be
    // read the chart keeps the interval grid.
    QVariantList chartSeconds;
    const korvane::vex::LogTimeline timeline = korvane::vex::logTimeline(session.session(), records.records());
    for (int i = 0; i < records.records_size(); ++i) {
        for (const mlog::MeasurementLogValue& value : records.records(i).data().values()) {
            // Added under the same condition as the charted series, so times and values have equal
            // length.
            if (value.measuredvaluenumber() == charted) chartSeconds << timeline.seconds[std::size_t(i)];
            series[value.measuredvaluenumber()] << value.value();
            temperatures[value.measuredvaluenumber()] << value.temperature();
        }
    }
    // An empty list tells the chart to fall back to the interval; times known in part would not
    // match the values.
    if (!timeline.timesRead) chartSeconds.clear();
    QVariantList resultPages;
    for (const mlog::MeasurementLogSensorInfo& info : data.sensors()) {
        QVariantMap page{{QStringLiteral("parameterType"), text(info.parametertype())},
                         {QStringLiteral("unit"), text(info.unit())},
                         {QStringLiteral("channel"), text(info.channel())},
                         {QStringLiteral("sensorType"), text(info.sensortype())}};
        const QVector<double> logged = series.value(info.measuredvaluenumber());
        addValues(page, logged, text(info.sensortype()), text(info.measurementmode()), text(info.unit()));
        // first() and last() need at least one element. The two maps are filled together, so
        // values imply temperatures.
        if (!logged.isEmpty()) {
            const QVector<double> temps = temperatures.value(info.measuredvaluenumber());
            page.insert(QStringLiteral("startTemperature"), temps.first());
            page.insert(QStringLiteral("endTemperature"), temps.last());
        }
        resultPages << page;
    }
    const QVector<double> chart = data.sensors_size() > 0 ? series.value(charted) : QVector<double>();
    // An interval stored as 0 would put all labels at the same place and make the computed axis
    // below zero long.
    const int labelStep = data.measureintervalseconds() < 1 ? 15 : data.measureintervalseconds();
    // The planned time sets the axis in minutes, even if the run ended early. Without it the
    // number of samples decides: 40 samples at a step of 15 s give 10 minutes.
    const double xAxisMax =
        data.totaltimeminutes() > 0 ? data.totaltimeminutes() : double(chart.size()) * labelStep / 60.0;
    return {{QStringLiteral("valid"), true},
            {QStringLiteral("cutNotice"), logsession::cutNotice(session.session(), records.records())},
            {QStringLiteral("pages"), resultPages},
            {QStringLiteral("chartValues"), toList(chart)},
            {QStringLiteral("sampleSeconds"), chartSeconds},
            {QStringLiteral("labelStepSeconds"), labelStep},
            {QStringLiteral("xAxisMaxValue"), xAxisMax}};
}

}  // namespace korvane::frontend
