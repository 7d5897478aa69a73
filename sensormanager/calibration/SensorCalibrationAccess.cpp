/*
 * Connects the calibration classes to the real sensors. Two functions fill the access structs with
 * lambdas that forward to the VEX_ calls by sensor id, and an adapter presents a sensor object as
 * an IAmperometricProbe. installSensorStoreAndCalibrations builds the implementations from these
 * and makes them current; uninstallCalibrations takes them out again. The lambdas capture nothing,
 * so the structs can be copied and kept freely.
 */
#include "calibration/SensorCalibrationAccess.h"

#include "VEX_Comm/SensorAccess.h"
#include "VEX_Comm/StorePortFacade.h"
#include "VEX_Comm/VEX_Comm.h"
#include "sensors/SensorManager.h"
#include "store/CapCode.h"

namespace {

// A BOD probe of the sensor model seen by the amperometric calibration.
class ModelAmperometricProbe : public IAmperometricProbe {
public:
    // Shares ownership of the sensor, so the object stays valid for as long as this adapter is in
    // use.
    explicit ModelAmperometricProbe(std::shared_ptr<ISensor> sensor) : sensor(std::move(sensor)) {}

    // Keeps the raw values for currentAt20C besides passing them to the sensor. They need no lock
    // because the lookup makes a new adapter for each call, whereas the sensor object is shared
    // and is changed under its MeasurementLock.
    void feedRawValues(double current, double temperature) override {
        rawCurrent = current;
        rawTemperature = temperature;
        std::lock_guard<std::recursive_mutex> measuring(sensor->MeasurementLock());
        sensor->SetMeasurement(current, temperature);
    }
    // The sensor derives the pressure from its current measurement, so feedRawValues comes first.
    double partialPressureMbar() override {
        std::lock_guard<std::recursive_mutex> measuring(sensor->MeasurementLock());
        return sensor->GetValue("DissolvedOxygen", "PartialPressure", "mbar");
    }
    // Works on the values last fed, which are 0 before the first feedRawValues. The cap selects
    // the normalisation, and a failed one yields 0.
    double currentAt20C() override {
        float normalized = 0;
        if (!sensorstore::normalizeCurrentTo20C(blackCap(), &normalized, static_cast<float>(rawCurrent),
                                                static_cast<float>(rawTemperature)))
            return 0;
        return normalized;
    }
    bool readStoredSettings(const std::string& kind, const std::string& extension, std::string& text) override {
        return sensor->ReadSettingsDocument(kind, extension, text);
    }
    // Empty when the sensor has no current calibration to give; persistCalibration then stays with
    // the nominal slope.
    std::optional<std::pair<double, double>> slopeAndZeroCurrent() override {
        float slope = 0, zero = 0;
        if (!sensor->GetCurrentCalibration(slope, zero)) return std::nullopt;
        return std::make_pair(static_cast<double>(slope), static_cast<double>(zero));
    }

private:
    // Reads the settings document anew on each call, so changed cap settings count from the next
    // sample. An unreadable document means no black cap.
    bool blackCap() {
        std::string text;
        return readStoredSettings("kelRalvikRuntimeSettings", "json", text) &&
               sensorstore::runtimeSettingsNameBlackCap(text);
    }

    std::shared_ptr<ISensor> sensor;
    double rawCurrent = 0, rawTemperature = 0;
};

}  // namespace

TurbiditySensorAccess makeTurbiditySensorAccess() {
    TurbiditySensorAccess a;
    a.sensorExists = [](const std::string& id) { return VEX_IsSensorPresent(id); };
    a.pauseMeasurement = [](const std::string& id, bool on) { VEX_SetMeasurementPause(id, on ? 1 : 0); };
    a.readStatusFlags = [](const std::string& id, uint64_t& flags) { return VEX_TurbMeasurementFlagsValid(id, flags); };
    a.turbStartCal = [](const std::string& id, VT_CALSETTING& s) { return VEX_TurbStartCal(id, s); };
    a.turbStartCalPoint = [](const std::string& id, int point, float standard) {
        return VEX_TurbStartCalPoint(id, point, standard);
    };
    a.turbReadCalQuality = [](const std::string& id, VEX_VT_CALDATA& q) { return VEX_TurbReadCalQuality(id, q); };
    a.turbCompleteCal = [](const std::string& id, int32_t time) { return VEX_TurbCompleteCal(id, time); };
    a.turbCancelCal = [](const std::string& id) { return VEX_TurbCancelCal(id); };
    a.turbCalFactoryReset = [](const std::string& id) { return VEX_TurbCalFactoryReset(id); };
    // The call fills a buffer of 40 bytes and returns 0 on failure. The record takes as many bytes
    // as it holds, which must not be more than 40, and stays untouched on failure.
    a.readCalibrationRecord = [](const std::string& id, sensorstore::tagTrbCal& record) {
        uint8_t bytes[40] = {};
        if (VEX_GetCalibrationRecord4(id, bytes, 0) == 0) return false;
        std::memcpy(record.bytes.data(), bytes, record.bytes.size());
        return true;
    };
    // Storing takes 36 bytes, not the 40 of the read, so the record must hold at least 36.
    a.turbStoreCalibration = [](const std::string& id, const sensorstore::tagTrbCal& record) {
        uint8_t bytes[36];
        std::memcpy(bytes, record.bytes.data(), sizeof bytes);
        return VEX_TurbStoreCalibration(id, bytes);
    };
    // Only measurement mode 1 reports NTU; when the settings cannot be read, ntu keeps its value.
    a.readMenuMode = [](const std::string& id, bool& ntu) {
        TurbiditySettingsRecord settings;
        if (!VEX_GetTurbSettings(id, settings)) return false;
        ntu = settings.measurementMode == 1;
        return true;
    };
    a.turbSetCalibratedInMenu = [](const std::string& id, bool calibrated) {
        return VEX_TurbSetCalibratedInMenu(id, calibrated ? 1 : 0);
    };
    return a;
}

// Leaves airPressure, sleepMs and now empty, for which the constructor of RalvixCalibrationReal
// puts in its own.
RalvixSensorAccess makeRalvixSensorAccess() {
    RalvixSensorAccess a;
    a.sensorExists = [](const std::string& id) { return VEX_IsSensorPresent(id); };
    a.pauseMeasurement = [](const std::string& id, bool on) { VEX_SetMeasurementPause(id, on ? 1 : 0); };
    // The outputs are written only after a successful read. The time is the one that came with the
    // measurement, not the time of this call.
    a.readMeasurementPair = [](const std::string& id, float& pO2, float& temperature, int64_t& measuredAtMs) {
        VEX_MEASUREMENT m;
        if (!VEX_GetMeasurement(id, m)) return false;
        pO2 = m.value;
        temperature = m.temperature;
        measuredAtMs = m.measuredAtMs;
        return true;
    };
    a.readCurrentPhase = [](const std::string& id, float& v) { return VEX_RalvixReadCurrentPhase(id, v); };
    a.readFactoryT0 = [](const std::string& id, float& v) { return VEX_RalvixReadFactoryT0(id, v); };
    a.uncalibrate = [](const std::string& id) { return VEX_RalvixUncalibrate(id); };
    a.writeZeroPhase = [](const std::string& id, float v) { return VEX_RalvixWriteZeroPhase(id, v); };
    a.writeDoSat = [](const std::string& id, float v) { return VEX_RalvixWriteDoSat(id, v); };
    a.writeBaroPressure = [](const std::string& id, float v) { return VEX_RalvixWriteBaroPressure(id, v); };
    a.storeCalibration = [](const std::string& id, const std::vector<uint8_t>& record) {
        // The copy below reads 52 bytes whatever the vector holds, so a shorter record is refused;
        // bytes beyond 52 are left out.
        if (record.size() < 52) return false;
        uint8_t bytes[52];
        std::memcpy(bytes, record.data(), sizeof bytes);
        return VEX_RalvixStoreCalibration(id, bytes);
    };
    // waitForAck decides by the flags alone; pressure and temperature only go to its log.
    a.pollMeasurementFlags = [](const std::string& id, float& pO2, float& temperature, uint64_t& flags) {
        VEX_MEASUREMENT pair;
        if (!VEX_RalvixPollMeasurementFlags(id, pair, flags)) return false;
        pO2 = pair.value;
        temperature = pair.temperature;
        return true;
    };
    return a;
}

// Searches for the sensor on each call, so one that was added or removed since is noticed. An
// unknown id gives null, which fails the sample or makes the accept report a timeout.
AmperometricProbeLookup makeAmperometricProbeLookup() {
    return [](const std::string& id) -> std::shared_ptr<IAmperometricProbe> {
        auto sensor = GetSensorManagerInstance().GetSensor(id);
        if (!sensor) return nullptr;
        return std::make_shared<ModelAmperometricProbe>(std::move(sensor));
    };
}

// Replaces the default router, whose optical side is the simulation, by one for real sensors.
// Until this has run, getRalvixCalibration hands out that default.
void installSensorStoreAndCalibrations() {
    sensorstore::setSensorPortFacade(std::make_shared<StorePortFacade>());
    setRalvixCalibration(std::make_shared<RalvixCalibrationRouter>(
        std::make_shared<RalvixCalibrationReal>(makeRalvixSensorAccess()),
        std::make_shared<RalVIKAmperometricCalibration>(makeAmperometricProbeLookup())));
    setTurbidityCalibration(std::make_shared<TurbidityCalibrationReal>(makeTurbiditySensorAccess()));
}

// Null does not leave the BOD side empty: setRalvixCalibration puts the default router in place.
// The former implementation lives on until its last user lets go of it, and its destructor then
// stops the session workers. The port facade stays installed.
void uninstallCalibrations() {
    setTurbidityCalibration(nullptr);
    setRalvixCalibration(nullptr);
}
