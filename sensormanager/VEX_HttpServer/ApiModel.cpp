#include "VEX_HttpServer/ApiModel.h"

#include <mutex>

namespace {

class NoSensorManager : public ISensorManager {
public:
    bool GetSensorIds(StringList& list) override {
        list.clear();
        return true;
    }
    std::shared_ptr<ISensor> GetSensor(const std::string&) override { return {}; }
    std::shared_ptr<ISensorStatic> GetSensorStatic(const std::string&) override { return {}; }
    bool StartScan() override { return false; }
    bool GetScanStatus(std::string& scanId, int& seconds) override {
        scanId.clear();
        seconds = -1;
        return false;
    }
    bool GetWirelessSensorIds(StringList& list) override {
        list.clear();
        return true;
    }
    bool HasSensor(const std::string&) override { return false; }
    bool IsConnectionDesired(const std::string&) override { return false; }
    WirelessConnectionState GetConnectionState(const std::string&) override { return kWirelessNotFound; }
    WirelessAbortReason GetAbortReason(const std::string&) override { return kAbortNone; }
    bool ConnectSensor(const std::string&) override { return false; }
    bool DisconnectSensor(const std::string&) override { return true; }
    void GetAdapterIds(StringList& list) override { list.clear(); }
    std::shared_ptr<ISensorManager> GetAdapter(const std::string&) override { return {}; }
};

// Sessions that cannot use any sensor: every request is refused as the calibration objects
// refuse an unusable sensor.
class NoRalvixCalibration : public IRalvixCalibration {
public:
    void GetCalibStatus(const std::string&, CalibrationStatus&) override {}
    int DoCalPoint(const std::string&, int32_t, double) override { return 2; }
    int DoAutoread(const std::string&) override { return 2; }
    bool GetAutoreadResult(const std::string&, AutoReadResult&) override { return false; }
    int DoAutoreadCancel(const std::string&) override { return 2; }
    int DoCancel(const std::string&) override { return 2; }
    int AcceptCalibration(const std::string&, const std::string&, const std::string&, bool) override { return 2; }
};

struct Model {
    std::mutex mutex;
    std::shared_ptr<ISensorManager> manager = std::make_shared<NoSensorManager>();
    std::shared_ptr<IRalvixCalibration> ralvix = std::make_shared<NoRalvixCalibration>();
};

Model& model() {
    static Model instance;
    return instance;
}

template <typename T>
std::shared_ptr<T> get(std::shared_ptr<T> Model::*member) {
    std::lock_guard<std::mutex> lock(model().mutex);
    return model().*member;
}

template <typename T>
void set(std::shared_ptr<T> Model::*member, std::shared_ptr<T> value) {
    if (!value) return;
    std::lock_guard<std::mutex> lock(model().mutex);
    model().*member = std::move(value);
}

}  // namespace

std::shared_ptr<ISensorManager> ApiSensorManager() { return get(&Model::manager); }
std::shared_ptr<IRalvixCalibration> ApiRalvixCalibration() { return get(&Model::ralvix); }

void SetApiSensorManager(std::shared_ptr<ISensorManager> m) { set(&Model::manager, std::move(m)); }
void SetApiRalvixCalibration(std::shared_ptr<IRalvixCalibration> c) { set(&Model::ralvix, std::move(c)); }
