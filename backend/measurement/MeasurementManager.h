#pragma once

#include "measurement/PeriodicWorker.h"
#include "measurement/SensorEventBroadcaster.h"
#include "measurement/SensorManagerAddress.h"
#include "measurement/StableMeasurementExecutor.h"

#include "sensors/VexSensorManager.h"

#include "helpers/SensorEventDerivation.h"

#include "korvane_datastructures_autoread.pb.h"
#include "korvane_datastructures_status.pb.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvane::measurement {

namespace vex = core::lib::measurement::vex;
namespace arpb = proto::korvane::ds::autoread;
namespace evpb = proto::korvane::ds::sensorevents;
namespace smpb = proto::korvane::ds::sensorsmessages;
namespace vexpb = proto::korvane::ds::measurement::vex;
namespace wlpb = proto::korvane::ds::wireless;
using RequestStatus = proto::korvane::ds::status::RequestStatus;
using CalibrationSummaries = std::map<std::string, evpb::CalibrationSummary>;
using CalibrationSummaryProvider = std::function<CalibrationSummaries(const std::vector<std::string>&)>;

// Live measurement: the sensor manager's address, the discovery switch, the pass-through calls,
// the AutoReads per sensor and the sensor-event thread with its broadcaster.
//
// Threads. The gRPC pool calls the public operations from any thread; the sensor manager's poll
// thread calls onSensorUpdated, triggerEventDetection and triggerLiveDataPass (through the
// callbacks set in the constructor, cleared in the destructor); the object's own event thread (eventDetectionLoop) runs detectSensorEvents
// from construction until stop(). The event thread never calls the sensor manager: the calibration
// summaries and the wireless list are read by two workers of their own (summaryReads and
// wirelessReads, once a second or when woken), each of which hands a change to the next pass, so
// that an exchange that hangs holds up neither the other read nor any sensor's readings.
// Ownership. The sensor manager is shared with the sensor module; the broadcaster, the AutoRead
// executors, the event thread and the two workers are owned. The calibration summary provider is called on the
// summary worker and must stay callable until stop().
// Locks, each guarding the members declared below it:
//  - apiMutex: the pass-through calls, one at a time; nothing that only reads the backend's state
//    waits for it;
//  - addressMutex: the address (its change re-targets the client, which waits for no exchange);
//  - autoReadMutex: the AutoRead list and executors;
//  - stateMutex: the detector state, the supported types, the provider and what the workers read
//    last; never held with autoReadMutex (a snapshot takes them one after the other), never held
//    while the sensor manager is called;
//  - discoveryMutex: the discovery switch; a switch wakes the event thread under it.
class MeasurementManager {
public:
    // configDirectory: where the address file lives (the application configuration directory).
    MeasurementManager(std::shared_ptr<vex::VexSensorManager> sensorManager, const std::string& configDirectory);
    ~MeasurementManager();
    MeasurementManager(const MeasurementManager&) = delete;
    MeasurementManager& operator=(const MeasurementManager&) = delete;

    void setSupportedSensorTypes(std::set<int> types);
    void setCalibrationSummaryProvider(CalibrationSummaryProvider provider);
    void setSensorDiscoveryActive(bool active);
    bool isSensorDiscoveryActive() const { return discoveryActive.load(); }
    // The calibration summaries and the wireless list read again at once, and a pass.
    void triggerEventDetection();
    // A pass at once, with the calibration summaries and the wireless list read last.
    void triggerLiveDataPass();
    // Ends the event thread and every stream; the thread is not started again.
    void stop();
    SensorEventBroadcaster& sensorEventBroadcaster() { return broadcaster; }
    evpb::SensorEvent getSnapshotEvent();

    void getSensorManagerIpAddress(smpb::SensorManagerIpAddressGetResponse& response);
    void setSensorManagerIpAddress(const smpb::SensorManagerIpAddressSetRequest& request, RequestStatus& response);
    void scanForWirelessSensors(wlpb::ScanWirelessSensorsResponse& response);
    void getAvailableWirelessSensors(wlpb::AvailableWirelessSensorsResponse& response);
    void wirelessSensorConnect(const wlpb::WirelessSensorsConnectionRequest& request,
                               wlpb::WirelessSensorConnectionResponse& response);
    void wirelessSensorDisconnect(const wlpb::WirelessSensorDisconnectRequest& request,
                                  wlpb::WirelessSensorConnectionResponse& response);
    void setAutoReadState(const vexpb::SensorAutoReadStateUpdateRequest& request, RequestStatus& response);
    void setCalculationDefaultValues(const vexpb::CalculationDefaultValues& request, RequestStatus& response);
    void getCalculationDefaultValues(vexpb::CalculationDefaultValuesResponse& response);
    void getCurrentAirPressure(vexpb::AirPressureResponse& response);
    void autoReadCommand(const arpb::AutoReadCmdRequest& request, arpb::AutoReadCmdReply& reply);
    void autoReadCheckState(arpb::AutoReadStateResp& reply);
    void getSensorData(const smpb::SensorDataRequest& request, smpb::SensorDataReply& reply);
    void sensorDataUpdateRequest(smpb::SensorDataUpdateReply& reply);

private:
    struct AutoReadFlags {
        bool running = true;
        bool finished = false;
    };
    struct SensorSnapshot {
        std::vector<vex::SensorPtr> sensors;
        std::set<int> supportedTypes;
        std::optional<wlpb::AvailableWirelessSensorsResponse> wireless;
        std::map<std::string, AutoReadFlags> autoRead;
        CalibrationSummaries calibrations;
        int64_t time = 0;
    };

    bool pointClientAt(const std::string& address);
    void onSensorUpdated(const vex::SensorPtr& sensor);
    bool inAutoReadList(const std::string& id) const;

    void startEventDetection();
    void stopEventDetection();
    void detectSensorEvents();
    // The sensors with their live data, and the summaries and the wireless list the workers read
    // last; no call to the sensor manager.
    SensorSnapshot takeSensorSnapshot();
    // The workers' runs: each reads the sensor manager and hands a change to the next pass.
    void readCalibrationSummaries();
    void readWirelessList();
    // The AutoRead flags of every listed sensor, under autoReadMutex.
    std::map<std::string, AutoReadFlags> collectAutoReadStates();
    std::vector<evpb::UnifiedSensor> unifiedSensors(const SensorSnapshot& snapshot) const;
    evpb::UnifiedSensor makeUnifiedSensor(const vex::VexBaseSensor& sensor, const SensorSnapshot& snapshot) const;

    std::mutex autoReadMutex;
    std::vector<std::string> autoReadSensorList;
    std::map<std::string, std::unique_ptr<CStableMeasurementExecutor>> autoReadExecutors;
    std::map<std::string, int64_t> autoReadLastTakenAtMs;  // read time of the reading each AutoRead took last
    bool autoReadAllFinished = false;

    std::mutex apiMutex;
    std::mutex addressMutex;
    std::string sensorManagerAddress = defaultSensorManagerAddress();
    const SensorManagerAddressFile addressFile;
    const std::shared_ptr<vex::VexSensorManager> sensorManager;
    SensorEventBroadcaster broadcaster;

    std::mutex stateMutex;
    korvane::vex::SensorEventDetectorState detectorState;  // what the last pass saw
    bool passDone = false;
    // What the workers read last of the calibration summaries and the wireless list.
    CalibrationSummaries latestCalibrations;
    std::optional<wlpb::AvailableWirelessSensorsResponse> latestWireless;
    std::set<int> supportedTypes;
    CalibrationSummaryProvider calibrationSummaryProvider;

    std::mutex discoveryMutex;
    std::atomic<bool> discoveryActive{false};
    std::atomic<bool> discoveryPaused{false};

    // Last: they use the members above until stop() has ended them.
    PeriodicWorker eventDetectionLoop{"Sensor event detection pass", std::chrono::seconds(1), [this] { detectSensorEvents(); }};
    PeriodicWorker summaryReads{"Calibration summary read", std::chrono::seconds(1), [this] { readCalibrationSummaries(); }};
    PeriodicWorker wirelessReads{"Wireless sensor list read", std::chrono::seconds(1), [this] { readWirelessList(); }};
};

}  // namespace korvane::measurement
