/*
 * Implements what the concrete sensors share: the last measurement, the temperature parameter and
 * the forwarding of documents to the needs object by identifier. Update or SetMeasurement fills
 * the pair and then runs the virtual PostProcess; GetValue later checks a query against the
 * virtual GetUnits and lets ConvertValue work out the answer from that pair. Subclasses add their
 * own parameter by overriding these methods and fall back to the ones here for temperature.
 */
#include "sensors/CSensor_impl.h"

#include "VEX_Comm/SensorAccess.h"
#include "store/CalculationDefault.h"

#include <algorithm>
#include <limits>

namespace {

const char* const kTemperature = "Temperature";
const char* const kAuxiliaryTemperature = "auxiliaryTemperature";
const char* const kCelsius = "°C";

// The static data exists: the factory creates a sensor only then.
ISensorStatic_base_impl staticOf(const std::string& id, ISensorNeeds& needs) {
    const auto data = needs.GetStaticInfo(id);
    // The base class must be built from something, so without data the id is kept and the other
    // fields are zero or empty.
    if (!data) return ISensorStatic_base_impl(id, 0, {}, {}, {}, 0);
    return ISensorStatic_base_impl(data->GetUniqueId(), data->GetType(), data->GetModel(), data->GetSerialNo(),
                                   data->GetSwVersion(), data->GetProductCode());
}

}  // namespace

// The base is initialised first, so staticOf can still use sharedNeeds before it is moved into the
// member. invalidValue is declared ahead of pair in the class; with the order reversed, pair would
// be filled from an uninitialised value.
CSensor_impl::CSensor_impl(const std::string& id, std::shared_ptr<ISensorNeeds> sharedNeeds)
    : ISensorStatic_base_impl(staticOf(id, *sharedNeeds)),
      identifier(id),
      needs(std::move(sharedNeeds)),
      invalidValue(std::numeric_limits<double>::quiet_NaN()),
      pair{invalidValue, invalidValue} {}

std::string CSensor_impl::TemperatureParameter() const { return ownTemperature ? kTemperature : kAuxiliaryTemperature; }

// The accepted name follows ownTemperature. After Update has replaced a rejected temperature, a
// query for "Temperature" no longer matches, and the default value is given out under the
// auxiliary name instead.
bool CSensor_impl::IsTemperatureQuery(const std::string& parameter, const std::string& mode,
                                      const std::string& unit) const {
    return parameter == TemperatureParameter() && mode == kTemperature && unit == kCelsius;
}

// Asked anew on every call; the object keeps no connection state of its own.
int CSensor_impl::GetConnection() const { return needs->GetSlot(identifier); }

std::vector<std::string> CSensor_impl::GetParameters() const { return {TemperatureParameter()}; }

std::vector<std::string> CSensor_impl::GetModes(const std::string& parameter) const {
    if (parameter == TemperatureParameter()) return {kTemperature};
    return {};
}

std::vector<std::string> CSensor_impl::GetUnits(const std::string& parameter, const std::string& mode) const {
    if (parameter == TemperatureParameter() && mode == kTemperature) return {kCelsius};
    return {};
}

// Reads into locals, so a failed read returns false and leaves the previous pair, time and
// temperature name untouched.
bool CSensor_impl::Update() {
    MeasurementPair read{};
    int64_t readAt = 0;
    if (!needs->GetLastMeasurement(identifier, read.value, read.temperature, readAt)) return false;
    pair = read;
    measuredAtMs = readAt;
    // Judged on the temperature as read, before the next line can replace it with the configured
    // default.
    ownTemperature = IsTemperatureValid(pair);
    if (!ownTemperature) pair.temperature = CalculationDefault::getInstance().getTemperatureInCelsius();
    // Runs last because subclasses compute with the temperature, which by now may be the default
    // one.
    PostProcess(pair);
    return true;
}

void CSensor_impl::SetMeasurement(double value, double temperature) {
    pair = {value, temperature};
    // Values set from elsewhere have no known reading time, which 0 stands for.
    measuredAtMs = 0;
    PostProcess(pair);
}

// A combination that GetUnits does not list gives NaN before ConvertValue is reached. A subclass
// therefore has to list a unit there as well as convert it.
double CSensor_impl::GetValue(const std::string& parameter, const std::string& mode, const std::string& unit) const {
    const auto units = GetUnits(parameter, mode);
    if (std::find(units.begin(), units.end(), unit) == units.end()) return invalidValue;
    return ConvertValue(pair, parameter, mode, unit);
}

// On false the caller's range is left as it was. Temperature spans -5 to 105 °C with one decimal.
bool CSensor_impl::GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                            SensorRange& range) const {
    if (!IsTemperatureQuery(parameter, mode, unit)) return false;
    range = {-5.0, 105.0, 1};
    return true;
}

double CSensor_impl::ConvertValue(const MeasurementPair& p, const std::string& parameter, const std::string& mode,
                                  const std::string& unit) const {
    return IsTemperatureQuery(parameter, mode, unit) ? p.temperature : invalidValue;
}

bool CSensor_impl::WriteSettingsDocument(const std::string& name, const std::string& format, const std::string& text) {
    return needs->SetSettings(identifier, name, format, text);
}

bool CSensor_impl::ReadSettingsDocument(const std::string& name, const std::string& format, std::string& text) const {
    return needs->GetSettings(identifier, name, format, text);
}

void CSensor_impl::GetCalibrationList(std::vector<std::string>& list) const { needs->ListCalibrations(identifier, list); }

bool CSensor_impl::ReadCalibrationDocument(const std::string& name, std::string& text) const {
    return needs->GetCalibration(identifier, name, text);
}

bool CSensor_impl::CalibStore(const std::string& text) { return needs->WriteCalibration(identifier, text); }

// The auto-read state is not held here: these three calls pass the identifier on and return what
// the VEX functions answer.
bool CSensor_impl::IsAutoReadRequested() const { return VEX_IsAutoReadRequested(identifier); }
bool CSensor_impl::IsAutoReadActive() const { return VEX_IsAutoReadActive(identifier); }
bool CSensor_impl::SetAutoReadState(bool active, bool resetRequest) { return VEX_SetAutoRead(identifier, active, resetRequest); }
