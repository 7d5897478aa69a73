#include "VEX_HttpServer/ApiModel.h"

#include <mutex>

namespace {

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
    std::shared_ptr<ISensorManager> manager;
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

std::shared_ptr<ISensorManager> ApiSensorManager() {
    std::lock_guard<std::mutex> lock(model().mutex);
    // The process-wide manager lives until exit: a non-owning pointer to it.
    if (!model().manager) model().manager = std::shared_ptr<ISensorManager>(std::shared_ptr<ISensorManager>{}, &GetSensorManagerInstance());
    return model().manager;
}
std::shared_ptr<IRalvixCalibration> ApiRalvixCalibration() { return get(&Model::ralvix); }

void SetApiSensorManager(std::shared_ptr<ISensorManager> m) { set(&Model::manager, std::move(m)); }
void SetApiRalvixCalibration(std::shared_ptr<IRalvixCalibration> c) { set(&Model::ralvix, std::move(c)); }
