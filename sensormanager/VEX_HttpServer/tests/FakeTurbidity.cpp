#include "FakeTurbidity.h"

#include "calibration/TurbidityCalibration.h"

namespace korvane::testing {

namespace {

class FakeTurbidityCalibration : public ITurbidityCalibration {
public:
    explicit FakeTurbidityCalibration(std::shared_ptr<FakeTurbidityScript> script) : script(std::move(script)) {}
    bool GetCalibStatus(const std::string&, TurbidityCalibrationStatus& s) override {
        s = {script->state, script->calPoint, script->standard, script->error};
        return true;
    }
    int DoCalPoint(const std::string&, int, double) override { return script->result; }
    int DoCancel(const std::string&) override { return script->result; }
    int AcceptCalibration(const std::string&, const std::string&, const std::string&, bool) override {
        return script->result;
    }
    void ClearSession(const std::string&) override {}

private:
    std::shared_ptr<FakeTurbidityScript> script;
};

}  // namespace

std::shared_ptr<FakeTurbidityScript> installFakeTurbidity() {
    auto script = std::make_shared<FakeTurbidityScript>();
    setTurbidityCalibration(std::make_shared<FakeTurbidityCalibration>(script));
    return script;
}

}  // namespace korvane::testing
