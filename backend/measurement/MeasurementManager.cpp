/*
 * Connects the sensor manager to the backend's requests. Construction settles the address,
 * registers three callbacks that capture this object and starts the event work; destruction clears
 * the callbacks before it stops the workers. For an AutoRead, a start command stores an executor
 * per sensor id, each sensor update then feeds that executor through onSensorUpdated, and
 * autoReadCheckState asks the executors whether they are stable. Once none is still running, a
 * shared flag ends the feeding until the next start or clear.
 */
#include "measurement/MeasurementManager.h"

#include "measurement/BodMeasurementExecutorAutoRead_impl.h"
#include "measurement/MeasurementExecutorFactory.h"

#include "calculation/ValueCurrency.h"
#include "constants/SensorKindTable.h"
#include "logging/Logger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane::measurement {
namespace {

using logging::logError;
using logging::logInformation;
using logging::logTrace;

const std::string kDegreesCelsius = "\u00b0C";

double getParameterModeValue(const vex::dto::LiveDataDto& live, const std::string& parameter, const std::string& mode,
                           const std::string& unit) {
    const double value = vex::findModeValue(live, parameter, mode, unit);
    // A NaN from the lookup is passed on as a NaN, so callers have to test with std::isnan; a
    // comparison with == never matches it.
    return std::isnan(value) ? std::numeric_limits<double>::signaling_NaN() : value;
}

// The AutoRead's main value of a kind (parameter, mode, unit) as the table of kinds gives it;
// an empty mode stands for the live record's own measurement mode.
struct MainValue {
    std::string parameter, mode, unit;
};

MainValue autoReadMainValue(const vex::dto::LiveDataDto* live, int kindCode) {
    const auto& row = constants::sensorKindRowOfKind(kindCode);
    // Without a main mode in the row, the live record's mode serves as both mode and unit: a
    // record in mode "mg/l" gives "mg/l" twice. Without a record or a main parameter both stay
    // empty.
    if (row.mainMode.empty()) {
        const std::string mode = live && !row.mainParameter.empty() ? live->measurementMode : std::string();
        return {std::string(row.mainParameter), mode, mode};
    }
    return {std::string(row.mainParameter), std::string(row.mainMode), std::string(row.mainUnit)};
}

MeasValue getAutoReadSample(const vex::dto::LiveDataDto& live, int kindCode) {
    const MainValue main = autoReadMainValue(&live, kindCode);
    const double value = main.parameter.empty() ? std::numeric_limits<double>::signaling_NaN()
                                                : getParameterModeValue(live, main.parameter, main.mode, main.unit);
    double temperature = getParameterModeValue(live, "Temperature", "Temperature", kDegreesCelsius);
    // The auxiliary temperature steps in only when the first lookup gives NaN. If both fail, the
    // sample carries NaN as its temperature.
    if (std::isnan(temperature)) temperature = getParameterModeValue(live, "auxiliaryTemperature", "Temperature", kDegreesCelsius);
    return {value, temperature};
}

}  // namespace

MeasurementManager::MeasurementManager(std::shared_ptr<vex::VexSensorManager> manager, const std::string& configDirectory)
    : addressFile(configDirectory), sensorManager(std::move(manager)) {
    const auto stored = addressFile.loadPersistedSensorManagerIpAddress();
    // With nothing stored, or something that is not host:port, the member keeps its in-class
    // default, so the client below is given an address in either case.
    if (stored && isValidSensorManagerAddress(*stored)) {
        sensorManagerAddress = *stored;
    } else {
        if (stored) logError() << "Stored sensor manager address is not host:port: " << *stored;
        logError() << "Measurement Manager: Error while fetchting persisted sensor manager address.";
    }
    if (!pointClientAt(sensorManagerAddress)) sensorManagerAddress = defaultSensorManagerAddress();
    logInformation() << "Measurement Manager: Sensor Manager Ip address : " << sensorManagerAddress;
    sensorManager->SetSensorUpdatedCallback([this](const vex::SensorPtr& sensor) { onSensorUpdated(sensor); });
    // A change goes out in the event pass right after the poll that read it.
    sensorManager->SetCycleDoneCallback([this] { triggerLiveDataPass(); });
    sensorManager->SetLiveDataChangedCallback([this] { triggerLiveDataPass(); });
    startEventDetection();
}

MeasurementManager::~MeasurementManager() {
    // The sensor manager is shared and may outlive this object, while its callbacks hold a plain
    // this pointer. They are replaced by empty ones first, before the workers they wake are
    // stopped.
    sensorManager->SetSensorUpdatedCallback({});
    sensorManager->SetCycleDoneCallback({});
    sensorManager->SetLiveDataChangedCallback({});
    stop();
}

void MeasurementManager::setSupportedSensorTypes(std::set<int> types) {
    // Replaces the whole set and wakes nothing, so a change takes effect only when the set is next
    // read.
    std::lock_guard lock(stateMutex);
    supportedTypes = std::move(types);
}

void MeasurementManager::setCalibrationSummaryProvider(CalibrationSummaryProvider provider) {
    {
        std::lock_guard lock(stateMutex);
        calibrationSummaryProvider = std::move(provider);
    }
    // The inner scope has released stateMutex by now, so the woken worker need not wait for this
    // thread. The wake puts the new provider to use without waiting for the one-second interval.
    summaryReads.wake();
}

void MeasurementManager::setSensorDiscoveryActive(bool active) {
    // Held over the sensor manager calls and both flags, so that two concurrent switches cannot
    // leave the flags of one with the sensor list of the other.
    std::lock_guard lock(discoveryMutex);
    if (active) {
        sensorManager->StartUpdatingSensorlist();
    } else {
        sensorManager->StopUpdatingSensorlist();
        sensorManager->ClearSensorList();
    }
    // Both flags start false, so before the first switch discovery is neither active nor paused;
    // afterwards they are opposites. They are set before the trigger so that the pass it asks for
    // finds the new state.
    discoveryActive = active;
    discoveryPaused = !active;
    triggerEventDetection();
    logInformation() << "Sensor discovery " << (active ? "active" : "paused");
}

void MeasurementManager::stop() {
    // The event thread ends before the streams close, and the two read workers end last. The
    // destructor calls stop() as well, so after an explicit stop each of these steps runs a second
    // time.
    stopEventDetection();
    broadcaster.closeAll();
    summaryReads.stop();
    wirelessReads.stop();
}

bool MeasurementManager::pointClientAt(const std::string& address) {
    try {
        // The scheme is added here, so the stored address stays bare host:port. An exception
        // derived from std::exception becomes a false result, which lets the constructor fall back
        // and the setter refuse.
        sensorManager->GetApiClient()->SetBaseUrl("http://" + address);
        return true;
    } catch (const std::exception&) {
        logError() << "Measurement Manager: Error while setting ip address manager (VexSensorManager).";
        return false;
    }
}

void MeasurementManager::getSensorManagerIpAddress(smpb::SensorManagerIpAddressGetResponse& response) {
    std::lock_guard lock(addressMutex);
    response.set_ip_address(sensorManagerAddress);
    response.mutable_status()->set_successfull(true);
}

void MeasurementManager::setSensorManagerIpAddress(const smpb::SensorManagerIpAddressSetRequest& request,
                                                   RequestStatus& response) {
    std::lock_guard lock(addressMutex);
    const std::string& address = request.ip_address();
    // Only host:port that the client accepts changes the address, the file and the client.
    if (!isValidSensorManagerAddress(address) || !pointClientAt(address)) {
        logError() << "Sensor manager address refused (expected host:port)";
        response.set_successfull(false);
        return;
    }
    // Reached only once the client has accepted the address. The request succeeds even if the file
    // cannot be written: the new address then holds for this object, while a later construction
    // reads whatever the file contains.
    sensorManagerAddress = address;
    response.set_successfull(true);
    if (!addressFile.persistSensorManagerIpAddress(address)) logging::logWarning() << "Persisting Sensor Manager ip address failed.";
}

void MeasurementManager::scanForWirelessSensors(wlpb::ScanWirelessSensorsResponse& response) {
    std::lock_guard lock(apiMutex);
    sensorManager->DoWirelessScan(response);
}

void MeasurementManager::getAvailableWirelessSensors(wlpb::AvailableWirelessSensorsResponse& response) {
    std::lock_guard lock(apiMutex);
    sensorManager->GetWirelessSensors(response);
}

void MeasurementManager::wirelessSensorConnect(const wlpb::WirelessSensorsConnectionRequest& request,
                                               wlpb::WirelessSensorConnectionResponse& response) {
    std::lock_guard lock(apiMutex);
    sensorManager->ConnectWirelessSensors(request, response);
}

void MeasurementManager::wirelessSensorDisconnect(const wlpb::WirelessSensorDisconnectRequest& request,
                                                  wlpb::WirelessSensorConnectionResponse& response) {
    std::lock_guard lock(apiMutex);
    sensorManager->DisconnectWirelessSensor(request, response);
}

void MeasurementManager::setAutoReadState(const vexpb::SensorAutoReadStateUpdateRequest& request,
                                          RequestStatus& response) {
    std::lock_guard lock(apiMutex);
    const auto& state = request.autoread_state();
    // Keeps three cases apart: an absent field becomes nullopt, so that it differs from an
    // explicit false.
    const std::optional<bool> reset =
        state.has_reset_autoread_request() ? std::optional<bool>(state.reset_autoread_request()) : std::nullopt;
    response.set_successfull(sensorManager->SetSensorAutoReadState(request.sensor_id().uuid(), state.autoread_active(), reset));
}

void MeasurementManager::setCalculationDefaultValues(const vexpb::CalculationDefaultValues& request,
                                                     RequestStatus& response) {
    std::lock_guard lock(apiMutex);
    response.set_successfull(sensorManager->SetCalculationDefaultValues(request) == vex::VexApiStatus::kSuccess);
}

void MeasurementManager::getCalculationDefaultValues(vexpb::CalculationDefaultValuesResponse& response) {
    std::lock_guard lock(apiMutex);
    vexpb::CalculationDefaultValues values;
    // The values are copied into the response whatever the status, so a reader has to check the
    // status first; after a failure they are just what the call left in the message.
    const auto status = sensorManager->GetCalculationDefaultValues(values);
    *response.mutable_calculation_default_values() = values;
    response.mutable_status()->set_successfull(status == vex::VexApiStatus::kSuccess);
}

void MeasurementManager::getCurrentAirPressure(vexpb::AirPressureResponse& response) {
    std::lock_guard lock(apiMutex);
    vexpb::AirPressure pressure;
    const auto status = sensorManager->GetCurrentAirPressure(pressure);
    *response.mutable_air_pressure() = pressure;
    response.mutable_status()->set_successfull(status == vex::VexApiStatus::kSuccess);
}

void MeasurementManager::autoReadCommand(const arpb::AutoReadCmdRequest& request, arpb::AutoReadCmdReply& reply) {
    std::lock_guard lock(autoReadMutex);
    const std::string& id = request.uuid();
    switch (request.command()) {
        case arpb::AUTOREAD_CMD_START: {
            reply.set_uuid(id);
            // Failure is set in advance, so every early return below reports it. Those returns
            // come before the list and maps are changed, so a refused start adds no entry.
            reply.set_status(arpb::AUTOREAD_CMD_START_FAILED);
            const auto sensor = sensorManager->GetSensor(id);
            if (!sensor) return;
            const int type = sensorKindCode(sensor->GetSensorType());
            auto executor = MeasurementExecutorFactory::GetAutoReadExecutor(sensor->GetSensorType());
            if (!executor) return;
            // Only this executor needs the probe itself. If the sensor is not a VexBodSensor the
            // cast yields null, and Start then returns false.
            if (auto* bod = dynamic_cast<BodMeasurementExecutorAutoRead_impl*>(executor.get()))
                bod->SetSensorContext(std::dynamic_pointer_cast<vex::VexBodSensor>(sensor));
            const auto live = sensor->GetLiveData();
            // For a kind whose row names no mode, the unit comes from the live record and is empty
            // while there is none.
            if (!executor->Start(autoReadMainValue(live.get(), type).unit)) return;
            // A second start replaces the executor; the sensor is listed once.
            autoReadExecutors[id] = std::move(executor);
            // Without this, the new run would still be measured against the last reading taken by
            // the previous one.
            autoReadLastTakenAtMs.erase(id);
            if (!inAutoReadList(id)) autoReadSensorList.push_back(id);
            // Reopens the feed, since onSensorUpdated returns at once while this flag is set.
            autoReadAllFinished = false;
            reply.set_status(arpb::AUTOREAD_CMD_START_SUCCESSFUL);
            return;
        }
        case arpb::AUTOREAD_CMD_STOP: {
            reply.set_uuid(id);
            const auto listed = std::find(autoReadSensorList.begin(), autoReadSensorList.end(), id);
            if (listed == autoReadSensorList.end()) {
                logTrace() << "Failed to find sensor " << id;
                reply.set_status(arpb::AUTOREAD_CMD_UNDEFINED);
                return;
            }
            // Destroying the executor also cancels the probe's own AutoRead in the BOD case. The
            // list iterator stays valid here because only the maps change before it is used.
            autoReadExecutors.erase(id);
            autoReadLastTakenAtMs.erase(id);
            autoReadSensorList.erase(listed);
            logTrace() << "Stopped AutoRead Executor for sensor " << id;
            reply.set_status(arpb::AUTOREAD_CMD_STOP_SUCCESSFUL);
            return;
        }
        case arpb::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD:
            // The id is merely echoed; the command ends the AutoReads of all sensors.
            reply.set_uuid(id);
            autoReadExecutors.clear();
            autoReadLastTakenAtMs.clear();
            autoReadSensorList.clear();
            autoReadAllFinished = false;
            reply.set_status(arpb::AUTOREAD_CMD_CLEAR_ALL_AUTOREAD_SUCCESSFUL);
            return;
        default:
            return;
    }
}

void MeasurementManager::autoReadCheckState(arpb::AutoReadStateResp& reply) {
    std::lock_guard lock(autoReadMutex);
    reply.set_allfinished(false);
    bool allStable = true;
    for (const auto& id : autoReadSensorList) {
        auto* state = reply.add_auto_read();
        state->set_uuid(id);
        const auto executor = autoReadExecutors.find(id);
        // A listed sensor without an executor counts as failed but does not hold up the rest: one
        // failed and one stable give all finished, one failed and one running do not.
        if (executor == autoReadExecutors.end()) {
            state->set_status(arpb::AUTOREAD_FAILED);
        } else if (executor->second->IsStable()) {
            state->set_status(arpb::AUTOREAD_FINISHED);
        } else {
            state->set_status(arpb::AUTOREAD_RUNNING);
            allStable = false;
        }
    }
    // An empty list is not reported as finished. The member set here stays true until a start or a
    // clear resets it, so later readings no longer reach the executors; stopping a single sensor
    // does not reset it.
    if (allStable && !autoReadSensorList.empty()) {
        reply.set_allfinished(true);
        autoReadAllFinished = true;
    }
}

void MeasurementManager::onSensorUpdated(const vex::SensorPtr& sensor) {
    std::lock_guard lock(autoReadMutex);
    if (autoReadAllFinished) return;
    const auto executor = autoReadExecutors.find(sensor->GetId());
    if (executor == autoReadExecutors.end()) return;
    // Only a current reading goes to the stability read: not one taken before, nor a stale one.
    // The value shown, the value judged and the temperature the record carries must be numbers.
    const int kind = sensorKindCode(sensor->GetSensorType());
    // The mode may depend on the live record, so it is worked out for each update and not
    // remembered from the start.
    const MainValue main = autoReadMainValue(sensor->GetLiveData().get(), kind);
    std::string why;
    // The subscript creates an entry of 0 when this AutoRead has taken no reading yet.
    const auto live = sensor->TakeCurrentLiveData(autoReadLastTakenAtMs[sensor->GetId()], &why,
                                                  {vex::kShownQuantity, {main.parameter, main.mode, main.unit}});
    // A record can be returned and still be refused: a non-empty reason is enough to skip it. For
    // a main mode "mbar" without a number the reason reads "no value: mbar"; the parameter name
    // stands in when the mode is empty.
    const MeasValue sample = live ? getAutoReadSample(*live, kind) : MeasValue{};
    if (live && !korvane::calculation::isMeasuredNumber(sample.dValue))
        why = "no value: " + (main.mode.empty() ? main.parameter : main.mode);
    if (!live || !why.empty()) {
        logInformation() << "AutoRead of sensor " << sensor->GetId() << ": reading skipped: " << why;
        return;
    }
    // No elapsed time is measured here, so 0 is passed. The BOD executor ignores both arguments.
    executor->second->Update(sample, 0);
}

// The caller must already hold autoReadMutex. Locking it here as well would lock a std::mutex
// twice on one thread, which is undefined behaviour.
bool MeasurementManager::inAutoReadList(const std::string& id) const {
    return std::find(autoReadSensorList.begin(), autoReadSensorList.end(), id) != autoReadSensorList.end();
}

void MeasurementManager::getSensorData(const smpb::SensorDataRequest& request, smpb::SensorDataReply& reply) {
    // Held over the whole loop, so that every entry is marked against the same state of the
    // AutoRead list.
    std::lock_guard lock(autoReadMutex);
    for (const auto& id : request.uuids()) {
        const auto sensor = sensorManager->GetSensor(id);
        const auto live = sensor ? sensor->GetLiveData() : nullptr;
        // Unknown ids and sensors without live data are left out: three ids with one unknown give
        // at most two entries, so positions in the reply need not match the request. An id given
        // twice is answered twice.
        if (live)
            *reply.add_sensor_data() = vex::toSensorData(*live, sensorKindCode(sensor->GetSensorType()), inAutoReadList(id));
    }
}

void MeasurementManager::sensorDataUpdateRequest(smpb::SensorDataUpdateReply& reply) {
    std::lock_guard lock(autoReadMutex);
    for (const auto& sensor : sensorManager->GetSensors()) {
        const auto live = sensor->GetLiveData();
        // Sensors without live data are skipped, so an empty reply can mean no sensors at all or
        // none with a reading.
        if (live)
            *reply.add_sensor_values() =
                vex::toSensorData(*live, sensorKindCode(sensor->GetSensorType()), inAutoReadList(sensor->GetId()));
    }
}

}  // namespace korvane::measurement
