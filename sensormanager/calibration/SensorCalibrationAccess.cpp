#include "calibration/SensorCalibrationAccess.h"

#include "VEX_Comm/SensorAccess.h"
#include "VEX_Comm/VEX_Comm.h"
#include "sensors/SensorManager.h"
#include "store/JsonSupport.h"
#include "store/VexSensorPortFacade.h"

#include <cstring>

namespace {

template <typename Call>
bool withState(const std::string& id, Call call) {
    const auto state = VEX_FindSensor(id);
    return state && call(*state);
}

// A BOD probe of the sensor model seen by the amperometric calibration.
class ModelAmperometricProbe : public IAmperometricProbe {
public:
    explicit ModelAmperometricProbe(std::shared_ptr<ISensor> sensor) : sensor(std::move(sensor)) {}

    void feedRawValues(double current, double temperature) override {
        rawCurrent = current;
        rawTemperature = temperature;
        sensor->SetMeasurement(current, temperature);
    }
    double partialPressureMbar() override { return sensor->GetValue("DissolvedOxygen", "PartialPressure", "mbar"); }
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
    std::optional<std::pair<double, double>> slopeAndZeroCurrent() override {
        float slope = 0, zero = 0;
        if (!sensor->GetCurrentCalibration(slope, zero)) return std::nullopt;
        return std::make_pair(static_cast<double>(slope), static_cast<double>(zero));
    }

private:
    bool blackCap() {
        std::string text;
        sensorstore::JsonDocument d;
        if (!readStoredSettings("kelRalvikRuntimeSettings", "json", text) || !sensorstore::parseJson(text, d) ||
            !d.IsObject())
            return false;
        const auto it = d.FindMember("capCoeffs");
        return it != d.MemberEnd() && it->value.IsString() && std::strcmp(it->value.GetString(), "RalVIK Black") == 0;
    }

    std::shared_ptr<ISensor> sensor;
    double rawCurrent = 0, rawTemperature = 0;
};

}  // namespace

TurbiditySensorAccess makeTurbiditySensorAccess() {
    TurbiditySensorAccess a;
    a.sensorExists = [](const std::string& id) { return VEX_FindSensor(id) != nullptr; };
    a.pauseMeasurement = [](const std::string& id, bool on) { VEX_SetMeasurementPause(id, on ? 1 : 0); };
    a.readStatusFlags = [](const std::string& id, uint64_t& flags) { return VEX_TurbMeasurementFlagsValid(id, flags); };
    a.turbStartCal = [](const std::string& id, VT_CALSETTING& s) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.turbStartCal(s); });
    };
    a.turbStartCalPoint = [](const std::string& id, int point, float standard) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.turbStartCalPoint(point, standard); });
    };
    a.turbReadCalQuality = [](const std::string& id, VEX_VT_CALDATA& q) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.turbReadCalQuality(q); });
    };
    a.turbCompleteCal = [](const std::string& id, int32_t time) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.turbCompleteCal(time); });
    };
    a.turbCancelCal = [](const std::string& id) {
        return withState(id, [](VEX_SENSOR_STATE& st) { return st.turbCancelCal(); });
    };
    a.turbCalFactoryReset = [](const std::string& id) {
        return withState(id, [](VEX_SENSOR_STATE& st) { return st.turbCalFactoryReset(); });
    };
    a.readCalibrationRecord = [](const std::string& id, sensorstore::tagTrbCal& record) {
        uint8_t bytes[40] = {};
        if (VEX_GetCalibrationRecord4(id, bytes, 0) == 0) return false;
        std::memcpy(record.bytes.data(), bytes, record.bytes.size());
        return true;
    };
    a.turbStoreCalibration = [](const std::string& id, const sensorstore::tagTrbCal& record) {
        uint8_t bytes[36];
        std::memcpy(bytes, record.bytes.data(), sizeof bytes);
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.turbStoreCalibration(bytes); });
    };
    a.readMenuMode = [](const std::string& id, bool& ntu) {
        return withState(id, [&](VEX_SENSOR_STATE& st) {
            TurbiditySettingsRecord settings;
            if (!st.getTurbiditySettings(settings)) return false;
            ntu = settings.measurementMode == 1;
            return true;
        });
    };
    a.turbSetCalibratedInMenu = [](const std::string& id, bool calibrated) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.turbSetCalibratedInMenu(calibrated); });
    };
    return a;
}

RalvixSensorAccess makeRalvixSensorAccess() {
    RalvixSensorAccess a;
    a.sensorExists = [](const std::string& id) { return VEX_FindSensor(id) != nullptr; };
    a.pauseMeasurement = [](const std::string& id, bool on) { VEX_SetMeasurementPause(id, on ? 1 : 0); };
    a.readMeasurementPair = [](const std::string& id, float& pO2, float& temperature) {
        return VEX_GetMeasurementValues(id, pO2, temperature);
    };
    a.readCurrentPhase = [](const std::string& id, float& v) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.ralvixReadCurrentPhase(v); });
    };
    a.readFactoryT0 = [](const std::string& id, float& v) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.ralvixReadFactoryT0(v); });
    };
    a.uncalibrate = [](const std::string& id) {
        return withState(id, [](VEX_SENSOR_STATE& st) { return st.ralvixUncalibrate(); });
    };
    a.writeZeroPhase = [](const std::string& id, float v) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.ralvixWriteZeroPhase(v); });
    };
    a.writeDoSat = [](const std::string& id, float v) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.ralvixWriteDoSat(v); });
    };
    a.writeBaroPressure = [](const std::string& id, float v) {
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.ralvixWriteBaroPressure(v); });
    };
    a.storeCalibration = [](const std::string& id, const std::vector<uint8_t>& record) {
        if (record.size() < 52) return false;
        uint8_t bytes[52];
        std::memcpy(bytes, record.data(), sizeof bytes);
        return withState(id, [&](VEX_SENSOR_STATE& st) { return st.ralvixStoreCalibration(bytes); });
    };
    a.pollMeasurementFlags = [](const std::string& id, float& pO2, float& temperature, uint64_t& flags) {
        VEX_MEASUREMENT pair;
        if (!VEX_RalvixPollMeasurementFlags(id, pair, flags)) return false;
        pO2 = pair.value;
        temperature = pair.temperature;
        return true;
    };
    return a;
}

AmperometricProbeLookup makeAmperometricProbeLookup() {
    return [](const std::string& id) -> std::shared_ptr<IAmperometricProbe> {
        auto sensor = GetSensorManagerInstance().GetSensor(id);
        if (!sensor) return nullptr;
        return std::make_shared<ModelAmperometricProbe>(std::move(sensor));
    };
}

void installSensorStoreAndCalibrations() {
    sensorstore::setSensorPortFacade(std::make_shared<sensorstore::VexSensorPortFacade>());
    setRalvixCalibration(std::make_shared<RalvixCalibrationRouter>(
        std::make_shared<RalvixCalibrationReal>(makeRalvixSensorAccess()),
        std::make_shared<RalVIKAmperometricCalibration>(makeAmperometricProbeLookup())));
    setTurbidityCalibration(std::make_shared<TurbidityCalibrationReal>(makeTurbiditySensorAccess()));
}

void uninstallCalibrations() {
    setTurbidityCalibration(nullptr);
    setRalvixCalibration(nullptr);
}
