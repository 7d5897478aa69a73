/*
 * Turns raw sensor readings into the parameters, modes and units of each sensor kind: pH, ORP,
 * oxygen, BOD, conductivity, turbidity and a generic fallback. MakeSensor picks the class from the
 * static data. Queries then arrive through CSensor_impl, which checks them against GetUnits and
 * calls ConvertValue here; whatever is not the sensor's own parameter goes back to the base class
 * for temperature. Calibrations and settings are JSON documents read through the sensor itself,
 * and errors in them are caught and replaced by defaults. The BOD and conductivity classes also
 * prepare values in PostProcess, once per measurement.
 */
#include "sensors/SensorClasses.h"

#include "environment/EnvironmentManager.h"
#include "sensors/SensorManager.h"
#include "store/CapCode.h"
#include "store/JsonSupport.h"

#include <Poco/Exception.h>

#include <cstdlib>
#include <limits>

using namespace sensorstore;

namespace {

const char* const kJson = "json";
const char* const kCurrentCal = "currentCal";

// A document read from the store; a missing or unparsable one is a JSON error.
JsonDocument parseDocument(bool read, const std::string& text) {
    JsonDocument document;
    // The read flag is tested first, so the text of a failed read is not parsed.
    if (!read || !parseJson(text, document)) jsonFail("IsObject()");
    jsonCheck(document.IsObject(), "IsObject()");
    return document;
}

// The payload of a valid calibration document; false when it says it is not valid.
bool validCalibrationPayload(const ISensor& sensor, JsonDocument& document, const JsonValue*& payload) {
    std::string text;
    const bool read = sensor.ReadCalibrationDocument(kCurrentCal, text);
    document = parseDocument(read, text);
    // payload points into document, which is why the caller owns both: the document has to outlive
    // every use of the payload.
    payload = &jsonMember(document, "payload");
    jsonCheck(payload->IsObject(), "IsObject()");
    return jsonBoolMember(*payload, "bValid");
}

// Slope and offset of the current calibration under the given key names.
bool currentCalibration(const ISensor& sensor, const char* slopeKey, const char* offsetKey, float& slope, float& offset) {
    try {
        JsonDocument document;
        const JsonValue* payload = nullptr;
        // A calibration marked invalid and one that cannot be read both end in false, and callers
        // then turn to their default calibration.
        if (!validCalibrationPayload(sensor, document, payload)) return false;
        // Both numbers are fetched before either output is written, so a missing offset cannot
        // leave a new slope paired with an old offset.
        const float s = static_cast<float>(jsonNumberMember(*payload, slopeKey));
        const float o = static_cast<float>(jsonNumberMember(*payload, offsetKey));
        slope = s;
        offset = o;
        return true;
    } catch (const Poco::Exception&) {
        return false;
    }
}

// Compared with the low 12 bits of the product code, so higher bits do not matter: 385 and 4481
// (4096 + 385) both match.
constexpr int kNoShepVariants[] = {385, 386, 387, 689, 690, 1921};
constexpr int kReferenceKind1Variants[] = {418, 657, 658, 659};

// N is deduced from the array, so a list can grow without a count to keep in step.
template <std::size_t N>
bool inList(const int (&list)[N], int value) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

}  // namespace

// ---- unknown ----

std::vector<std::string> CUnknownSensor_impl::GetParameters() const { return {"GENERIC"}; }
std::vector<std::string> CUnknownSensor_impl::GetModes(const std::string& parameter) const {
    if (parameter == "GENERIC") return {"GENERIC"};
    return CSensor_impl::GetModes(parameter);
}
std::vector<std::string> CUnknownSensor_impl::GetUnits(const std::string& parameter, const std::string& mode) const {
    // A list holding one empty string means a single unit without a name, whereas an empty list
    // means no unit at all and makes GetValue return NaN.
    if (parameter == "GENERIC") return mode == "GENERIC" ? std::vector<std::string>{""} : std::vector<std::string>{};
    return CSensor_impl::GetUnits(parameter, mode);
}
bool CUnknownSensor_impl::GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                                   SensorRange& range) const {
    if (parameter == "GENERIC" && mode == "GENERIC" && unit.empty()) {
        range = {-2000.0, 2000.0, 2};
        return true;
    }
    return CSensor_impl::GetRange(parameter, mode, unit, range);
}
double CUnknownSensor_impl::ConvertValue(const MeasurementPair& p, const std::string& parameter, const std::string& mode,
                                         const std::string& unit) const {
    // The measured value is handed out as it is, since nothing is known about how to convert it.
    if (parameter == "GENERIC" && mode == "GENERIC" && unit.empty()) return p.value;
    return CSensor_impl::ConvertValue(p, parameter, mode, unit);
}

// ---- pH ----

std::vector<std::string> CPhSensor_impl::GetParameters() const { return {"pH", TemperatureParameter()}; }
std::vector<std::string> CPhSensor_impl::GetModes(const std::string& parameter) const {
    if (parameter == "pH") return {"Voltage", "pH"};
    return CSensor_impl::GetModes(parameter);
}
// The pH mode has the empty string as its unit, so a query for it has to pass an empty unit; the
// raw electrode voltage is offered in mV.
std::vector<std::string> CPhSensor_impl::GetUnits(const std::string& parameter, const std::string& mode) const {
    if (parameter == "pH") {
        if (mode == "Voltage") return {"mV"};
        if (mode == "pH") return {""};
        return {};
    }
    return CSensor_impl::GetUnits(parameter, mode);
}
// The combinations here match those of GetUnits. One that is missing falls through to the base
// class, which knows the temperature range and answers false for the rest.
bool CPhSensor_impl::GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                              SensorRange& range) const {
    if (parameter == "pH" && mode == "pH" && unit.empty()) {
        range = {0.0, 14.0, 2};
        return true;
    }
    if (parameter == "pH" && mode == "Voltage" && unit == "mV") {
        range = {-2000.0, 2000.0, 0};
        return true;
    }
    return CSensor_impl::GetRange(parameter, mode, unit, range);
}
bool CPhSensor_impl::GetCurrentCalibration(float& slope, float& offset) const {
    return currentCalibration(*this, "dSlope", "dOffset", slope, offset);
}
bool CPhSensor_impl::GetDefaultCalibration(float& slope, float& offset) const {
    PhSlopeOffset calibration;
    calibration.setDefault();
    slope = calibration.slope;
    offset = calibration.offset;
    return true;
}
// When this rejects the temperature, Update puts the configured default in its place, so the pH
// calculation does not run on an unusable reading.
bool CPhSensor_impl::IsTemperatureValid(const MeasurementPair& p) const {
    return IsModelTemperature(p.temperature);
}
double CPhSensor_impl::ConvertValue(const MeasurementPair& p, const std::string& parameter, const std::string& mode,
                                    const std::string& unit) const {
    if (parameter != "pH") return CSensor_impl::ConvertValue(p, parameter, mode, unit);
    // The voltage needs no calibration, so it is returned before any document is read.
    if (mode == "Voltage") return p.value;
    // A valid current calibration is the one in force: outside the accepted window it gives no
    // pH rather than one worked out with the default pair.
    PhSlopeOffset calibration;
    // The calibration is fetched on every query and not kept from the measurement. A false result
    // has left the pair unset, and the default then fills both numbers.
    if (!GetCurrentCalibration(calibration.slope, calibration.offset))
        GetDefaultCalibration(calibration.slope, calibration.offset);
    float pH = 0;
    // The calculation takes kelvin: 25 °C is passed as 298.15. A false result means that there is
    // no pH to give, and the caller sees NaN.
    if (!CalculatePhFromMv(static_cast<float>(p.value), static_cast<float>(p.temperature) + 273.15f, calibration, pH))
        return invalidValue;
    return pH;
}

// ---- ORP ----

bool CORPSensor_impl::HasShep() const { return !inList(kNoShepVariants, GetProductCode() & 0xFFF); }
std::vector<std::string> CORPSensor_impl::GetParameters() const { return {"ORP", TemperatureParameter()}; }
std::vector<std::string> CORPSensor_impl::GetModes(const std::string& parameter) const {
    // SHEP is offered unless the variant is in the exclusion list, so an unlisted product code has
    // it.
    if (parameter == "ORP") return HasShep() ? std::vector<std::string>{"ORP", "SHEP"} : std::vector<std::string>{"ORP"};
    return CSensor_impl::GetModes(parameter);
}
std::vector<std::string> CORPSensor_impl::GetUnits(const std::string& parameter, const std::string& mode) const {
    if (parameter == "ORP") return mode == "ORP" || mode == "SHEP" ? std::vector<std::string>{"mV"} : std::vector<std::string>{};
    return CSensor_impl::GetUnits(parameter, mode);
}
bool CORPSensor_impl::GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                               SensorRange& range) const {
    if (parameter == "ORP" && (mode == "ORP" || mode == "SHEP") && unit == "mV") {
        range = {-1250.0, 1250.0, 1};
        return true;
    }
    return CSensor_impl::GetRange(parameter, mode, unit, range);
}
bool CORPSensor_impl::IsTemperatureValid(const MeasurementPair& p) const {
    return IsModelTemperature(p.temperature);
}
double CORPSensor_impl::ConvertValue(const MeasurementPair& p, const std::string& parameter, const std::string& mode,
                                     const std::string& unit) const {
    if (parameter != "ORP") return CSensor_impl::ConvertValue(p, parameter, mode, unit);
    if (mode == "ORP") return p.value;
    // GetUnits accepts SHEP for every ORP sensor, so a variant without it gets this far and is
    // turned away here with NaN.
    if (!HasShep()) return invalidValue;
    // Picks the reference kind by the low 12 bits of the product code: 4514 is 4096 + 418, which
    // is listed and gives 1; unlisted variants give 0.
    const int kind = inList(kReferenceKind1Variants, GetProductCode() & 0xFFF) ? 1 : 0;
    return CalculateReferencePotential(kind, static_cast<float>(p.value), static_cast<float>(p.temperature));
}

// ---- oxygen ----

CDOSensor_impl::CDOSensor_impl(const std::string& id, std::shared_ptr<ISensorNeeds> sharedNeeds)
    : CSensor_impl(id, std::move(sharedNeeds)),
      type9(GetType() == kTypeBodProbe),
      runtimeSettingsName(type9 ? "kelRalvikRuntimeSettings" : "lyrRuntimeSettings"),
      settingsName(type9 ? "kelRalvikSettings" : "lyrSettings") {}

std::vector<std::string> CDOSensor_impl::GetParameters() const { return {"DissolvedOxygen", TemperatureParameter()}; }
// type9, set in the constructor from the sensor type, adds the normalized saturation. GetUnits and
// ConvertValue test the same flag, so the three have to change together.
std::vector<std::string> CDOSensor_impl::GetModes(const std::string& parameter) const {
    if (parameter == "DissolvedOxygen") {
        std::vector<std::string> modes{"PartialPressure", "Concentration", "Saturation"};
        if (type9) modes.push_back("SaturationNormalized");
        return modes;
    }
    return CSensor_impl::GetModes(parameter);
}
std::vector<std::string> CDOSensor_impl::GetUnits(const std::string& parameter, const std::string& mode) const {
    if (parameter != "DissolvedOxygen") return CSensor_impl::GetUnits(parameter, mode);
    if (mode == "PartialPressure") return {"mbar"};
    if (mode == "Concentration") return {"mg/l"};
    if (mode == "Saturation" || (type9 && mode == "SaturationNormalized")) return {"%"};
    return {};
}
// Takes the measured value as the partial pressure in mbar, with no calibration applied.
// ConvertValue derives the other oxygen modes from this result.
float CDOSensor_impl::GetOxygenPartialPressure(const MeasurementPair& p) const { return static_cast<float>(p.value); }

// Returns the salinity for the concentration calculation, chosen in three steps: 0 when adjustment
// is off, the stored number when no sensor is to supply it, otherwise the value of the
// conductivity sensor named in the runtime settings. Documents that cannot be read or parsed also
// give 0, so a concentration can still be worked out.
float CDOSensor_impl::Salinity() const {
    try {
        std::string runtimeText, settingsText;
        const bool runtimeRead = ReadSettingsDocument(runtimeSettingsName, kJson, runtimeText);
        const bool settingsRead = runtimeRead && ReadSettingsDocument(settingsName, kJson, settingsText);
        if (!runtimeRead || !settingsRead) return 0.0f;
        const JsonDocument runtime = parseDocument(true, runtimeText);
        const JsonDocument settings = parseDocument(true, settingsText);
        if (!jsonBoolMember(settings, "salinityAdjust")) return 0.0f;
        // Read before the sensor choice because it is also the fallback when the named sensor is
        // gone or is not a conductivity sensor. A missing number is thus an error, and gives 0,
        // even if a sensor would have supplied the value.
        const float own = static_cast<float>(jsonNumberMember(settings, "salinity"));
        if (!jsonBoolMember(settings, "salinityFromSensor")) return own;
        const std::string provider = jsonStringMember(runtime, "salinityProvidingSensor");
        const auto sensor = GetSensorManagerInstance().GetSensor(provider);
        if (sensor && sensor->GetType() == kTypeConductivity) {
            // Keeps another thread that holds this lock for an update from changing the other
            // sensor's data during the calculation. No new reading is triggered; GetValue works
            // from that sensor's last measurement.
            std::lock_guard<std::recursive_mutex> measuring(sensor->MeasurementLock());
            return static_cast<float>(sensor->GetValue("Conductivity", "SAL", ""));
        }
        return own;
    } catch (const Poco::Exception&) {
        return 0.0f;
    }
}

double CDOSensor_impl::ConvertValue(const MeasurementPair& p, const std::string& parameter, const std::string& mode,
                                    const std::string& unit) const {
    if (parameter != "DissolvedOxygen") return CSensor_impl::ConvertValue(p, parameter, mode, unit);
    const double partialPressure = GetOxygenPartialPressure(p);
    if (mode == "PartialPressure") return partialPressure;
    // Salinity is looked up for this mode alone, which spares the others from reading the settings
    // documents.
    if (mode == "Concentration") return CalculateO2Concentration(partialPressure, p.temperature, Salinity());
    // Saturation is relative to the ambient pressure of the moment, so the same reading gives
    // another percentage when the air pressure changes. The calculation returns a fraction: 0.95
    // becomes 95 %.
    if (mode == "Saturation")
        return 100.0 * CalculateO2Saturation(partialPressure, p.temperature, GetEnvironmentManager()->GetAirPressure());
    // Uses the fixed standard pressure in place of the ambient one, so the result does not move
    // with the weather or the altitude.
    if (mode == "SaturationNormalized" && type9)
        return 100.0 * CalculateO2Saturation(partialPressure, p.temperature, kStandardAirPressure);
    return invalidValue;
}

// ---- BOD probe ----

bool CRalVIKSensor_impl::HasBlackCap() const {
    std::string text;
    // Settings that cannot be read count as no black cap, which selects the 22.28 slope in the
    // default calibration.
    return ReadSettingsDocument(runtimeSettingsName, kJson, text) && sensorstore::runtimeSettingsNameBlackCap(text);
}
bool CRalVIKSensor_impl::GetCurrentCalibration(float& slope, float& offset) const {
    // The same helper as for pH, but under this probe's own key names: a slope in nanoampere per
    // millibar and a zero current in nanoampere.
    return currentCalibration(*this, "slopeInNanoAmperePerMilliBar", "zeroCurrentInNanoAmpere", slope, offset);
}
bool CRalVIKSensor_impl::GetDefaultCalibration(float& slope, float& offset) const {
    slope = HasBlackCap() ? 66.09f : 22.28f;
    offset = 0.0f;
    return true;
}
// Turns the probe's current into an oxygen pressure right after a measurement: compensate the
// current, subtract the zero current, divide by the slope. The result goes into processed, with
// the calibration in force at that moment.
void CRalVIKSensor_impl::PostProcess(MeasurementPair& p) {
    float current = static_cast<float>(p.value);
    float compensated = 0;
    // When the compensation reports failure, the measured current is used unchanged.
    if (CompensateBodProbeCurrent(HasBlackCap(), current, static_cast<float>(p.temperature), compensated))
        current = compensated;
    // p is the sensor's stored pair, so from here on GetMeasurement returns the compensated
    // current and not the one that was read.
    p.value = current;
    float slope = 0, zero = 0;
    if (!GetCurrentCalibration(slope, zero)) GetDefaultCalibration(slope, zero);
    // With slope 22.28 and zero current 0, a current of 222.8 nA gives 10 mbar. A slope that is
    // negative, NaN or below 0.000001 gives NaN instead of a division by almost nothing.
    processed = slope >= 0.000001f ? (current - zero) / slope : std::numeric_limits<float>::quiet_NaN();
}
void CRalVIKSensor_impl::SetAutoReadResult(double value, double temperature) {
    // Has to come first: SetMeasurement runs PostProcess, which computes processed from the
    // current of 0 and would overwrite the auto-read value if that were stored earlier.
    SetMeasurement(0.0, temperature);
    processed = static_cast<float>(value);
}

// ---- conductivity ----

CCondSensor_impl::CCondSensor_impl(const std::string& id, std::shared_ptr<ISensorNeeds> sharedNeeds)
    : CSensor_impl(id, std::move(sharedNeeds)) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Conductance and temperature stay NaN until a measurement arrives; the other numbers are the
    // defaults that PostProcess also starts from.
    record = {nan, nan, 0.475f, 25.0f, 2.0f, kCompensationNonLinear, kOutputConductivity, 1.0f};
}

std::vector<std::string> CCondSensor_impl::GetParameters() const { return {"Conductivity", TemperatureParameter()}; }
std::vector<std::string> CCondSensor_impl::GetModes(const std::string& parameter) const {
    if (parameter == "Conductivity") return {"Conductance", "Conductivity", "Resistivity", "SAL", "TDS"};
    return CSensor_impl::GetModes(parameter);
}
std::vector<std::string> CCondSensor_impl::GetUnits(const std::string& parameter, const std::string& mode) const {
    if (parameter != "Conductivity") return CSensor_impl::GetUnits(parameter, mode);
    if (mode == "Conductance") return {"µS"};
    if (mode == "Conductivity") return {"µS/cm", "mS/cm"};
    if (mode == "Resistivity") return {"Ω*cm", "kΩ*cm", "MΩ*cm"};
    if (mode == "SAL") return {""};
    if (mode == "TDS") return {"mg/l"};
    return {};
}

// Builds the complete input record for the conductivity calculation from the measurement, the
// settings and the calibration. ConvertValue later uses this record, so changed settings take
// effect with the next measurement.
void CCondSensor_impl::PostProcess(MeasurementPair& p) {
    // The measurement is in µS and the record holds siemens: 500 µS becomes 0.0005.
    record.conductance = static_cast<float>(p.value / 1000000.0);
    record.temperature = static_cast<float>(p.temperature);
    // Everything is reset on each measurement, so a setting that can no longer be read does not
    // live on from the previous one.
    record.factor = 1.0f;
    // Every value not yet taken when a JSON error comes keeps its default.
    record.compensation = kCompensationNonLinear;
    record.coefficient = 2.0f;
    record.referenceTemperature = 25.0f;
    record.cellConstant = 0.475f;
    tdsFactor = 1.0f;
    try {
        std::string text;
        const JsonDocument settings = parseDocument(ReadSettingsDocument("condSettings", kJson, text), text);
        const std::string compensation = jsonStringMember(settings, "enTempCompensation");
        if (compensation == "Linear") {
            record.compensation = kCompensationLinear;
            // The setting is a fraction per kelvin and the record takes percent: 0.02 becomes 2.0,
            // the same as the default.
            record.coefficient = static_cast<float>(jsonNumberMember(settings, "compensationFactorPerKelvin") * 100.0);
        } else if (compensation == "None") {
            // Text other than "Linear" and "None" keeps the non-linear compensation set above.
            record.compensation = kCompensationNone;
        }
        const std::string reference = jsonStringMember(settings, "referenceTemp");
        char* end = nullptr;
        const long degrees = std::strtol(reference.c_str(), &end, 10);
        // The whole text has to be a number: "20" sets 20, while "20C" or an empty text leaves 25.
        if (!reference.empty() && end && *end == '\0') record.referenceTemperature = static_cast<float>(degrees);
        // Read ahead of the cell constant, so an error in the calibration document no longer
        // affects this factor.
        tdsFactor = static_cast<float>(jsonNumberMember(settings, "TDSFactor"));
        // A manually set constant replaces the calibrated one. Without it, a calibration marked
        // invalid leaves the default of 0.475.
        if (jsonBoolMember(settings, "useManualSetCellConstant")) {
            record.cellConstant = static_cast<float>(jsonNumberMember(settings, "manualSetCellConstant"));
        } else {
            JsonDocument calibration;
            const JsonValue* payload = nullptr;
            if (validCalibrationPayload(*this, calibration, payload))
                record.cellConstant = static_cast<float>(jsonNumberMember(*payload, "cellConstant"));
        }
    } catch (const Poco::Exception&) {
    }
}

double CCondSensor_impl::Calculate(uint8_t output) const {
    // The modes share one record and differ in the requested output, so that is set on a copy and
    // the stored record stays unchanged in this const method.
    ConductivityRecord copy = record;
    copy.output = output;
    return CalculateConductivity(copy);
}

double CCondSensor_impl::ConvertValue(const MeasurementPair& p, const std::string& parameter, const std::string& mode,
                                      const std::string& unit) const {
    if (parameter != "Conductivity") return CSensor_impl::ConvertValue(p, parameter, mode, unit);
    // The one conductivity mode answered from the pair itself; the others are computed from the
    // record that PostProcess prepared.
    if (mode == "Conductance") return p.value;
    if (mode == "SAL") return Calculate(kOutputSalinity);
    if (mode == "TDS") return Calculate(kOutputTds) * tdsFactor;
    // c is in mS/cm. A value of 0.5 reads as 500 µS/cm, or as a resistivity of 2 kΩ*cm, 2000 Ω*cm
    // or 0.002 MΩ*cm.
    const double c = Calculate(kOutputConductivity);
    if (mode == "Conductivity") return unit == "mS/cm" ? c : c * 1000.0;
    if (mode == "Resistivity") {
        if (unit == "kΩ*cm") return 1.0 / c;
        if (unit == "Ω*cm") return 1000.0 / c;
        // GetUnits lets three resistivity units through, so what remains here is MΩ*cm.
        return 1.0 / (1000.0 * c);
    }
    return invalidValue;
}

// ---- turbidity ----

std::vector<std::string> CTurbiditySensor_impl::GetParameters() const { return {"Turbidity", TemperatureParameter()}; }
std::vector<std::string> CTurbiditySensor_impl::GetModes(const std::string& parameter) const {
    if (parameter == "Turbidity") return {"FNU", "NTU"};
    return CSensor_impl::GetModes(parameter);
}
std::vector<std::string> CTurbiditySensor_impl::GetUnits(const std::string& parameter, const std::string& mode) const {
    // Each mode is its own unit, so the list holds the mode's name. Asking for FNU in NTU finds no
    // match and gives NaN.
    if (parameter == "Turbidity") return mode == "FNU" || mode == "NTU" ? std::vector<std::string>{mode} : std::vector<std::string>{};
    return CSensor_impl::GetUnits(parameter, mode);
}
bool CTurbiditySensor_impl::GetRange(const std::string& parameter, const std::string& mode, const std::string& unit,
                                     SensorRange& range) const {
    if (parameter == "Turbidity" && (mode == "FNU" || mode == "NTU") && unit == mode) {
        range = {0.0, 4000.0, 1};
        return true;
    }
    return CSensor_impl::GetRange(parameter, mode, unit, range);
}
double CTurbiditySensor_impl::ConvertValue(const MeasurementPair& p, const std::string& parameter, const std::string& mode,
                                           const std::string& unit) const {
    // Both modes return the same measured number; there is no conversion between FNU and NTU.
    if (parameter == "Turbidity" && (mode == "FNU" || mode == "NTU") && unit == mode) return p.value;
    return CSensor_impl::ConvertValue(p, parameter, mode, unit);
}

// ---- factory ----

std::unique_ptr<ISensor> MakeSensor(const std::string& id, const std::shared_ptr<ISensorNeeds>& needs) {
    // Returns null both without a needs object and for an id that has no static data, so callers
    // have to test the result.
    const auto data = needs ? needs->GetStaticInfo(id) : nullptr;
    if (!data) return nullptr;
    const uint16_t code = data->GetProductCode();
    switch (data->GetType()) {
    case kTypePh: return std::make_unique<CPhSensor_impl>(id, needs);
    case kTypeOxygen:
    case kTypeBodProbe:
        // These two product codes decide the class whichever of the two types is reported. The
        // settings names and the normalized mode depend on the type instead, through type9.
        if (code == 10113 || code == 10225) return std::make_unique<CRalVIKSensor_impl>(id, needs);
        return std::make_unique<CDOSensor_impl>(id, needs);
    case kTypeConductivity: return std::make_unique<CCondSensor_impl>(id, needs);
    case kTypeTurbidity: return std::make_unique<CTurbiditySensor_impl>(id, needs);
    case kTypeOrp: return std::make_unique<CORPSensor_impl>(id, needs);
    // An unrecognised type still yields a usable sensor, which shows its raw value as GENERIC next
    // to the temperature.
    default: return std::make_unique<CUnknownSensor_impl>(id, needs);
    }
}
