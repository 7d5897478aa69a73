/*
 * Translates between the settings records and JSON, with a reader and a writer for each sensor
 * kind. A reader lays the members it finds over a record the caller has already filled, so absent
 * members keep their value; "isOnDefault" is the exception and falls back to false. Choices such
 * as the measurement mode are matched as exact text and kept as integer codes, which the writers
 * turn back into text. Nothing here touches files or keeps state between calls.
 */
#include "store/SensorSettingsRecords.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sensorstore {

namespace {

// An absent flag means false, not "keep the old value": a request that changes one member without
// mentioning the flag takes the record off its defaults. Every reader calls this first, so the
// object check also covers the lookups that follow.
void readIsOnDefault(const JsonValue& object, bool& field) {
    jsonCheck(object.IsObject(), "IsObject()");
    const JsonValue* value = jsonFind(object, "isOnDefault");
    field = value ? jsonBool(*value) : false;
}

// Runs apply only when the member exists, which is what makes the readers an overlay instead of a
// replacement.
template <typename Apply>
void ifPresent(const JsonValue& object, const char* name, Apply apply) {
    if (const JsonValue* value = jsonFind(object, name)) apply(*value);
}

void readInt(const JsonValue& object, const char* name, int32_t& field) {
    ifPresent(object, name, [&](const JsonValue& v) { field = jsonInt(v); });
}

void readBool(const JsonValue& object, const char* name, bool& field) {
    ifPresent(object, name, [&](const JsonValue& v) { field = jsonBool(v); });
}

void readDouble(const JsonValue& object, const char* name, double& field) {
    ifPresent(object, name, [&](const JsonValue& v) { field = jsonNumber(v); });
}

// The empty name is a placeholder: storeKind replaces it with the request's name, and
// getSettingsByKind shows the sensor model where it is still empty.
JsonDocument startObject(bool isOnDefault) {
    JsonDocument document;
    document.SetObject();
    auto& a = document.GetAllocator();
    jsonAddString(document, "sensorName", "", a);
    jsonAdd(document, "isOnDefault", JsonValue(isOnDefault), a);
    return document;
}

void addMode(JsonDocument& document, const char* text) {
    jsonAddString(document, "measurementMode", text, document.GetAllocator());
}

}  // namespace

// Allows a slack of a billionth of the largest of 1, |min| and |max|, so rounding at a limit
// doesn't matter. For 0.45 to 0.5 the slack is 1e-9: 0.4499999995 passes and 0.449 doesn't. A NaN
// value gives false.
bool isWithinRange(double value, double min, double max) {
    const double tolerance = std::max({1.0, std::fabs(min), std::fabs(max)}) * 1e-9;
    return value + tolerance >= min && value - tolerance <= max;
}

// Members are applied one after another, so those read before a rejected one have already changed
// the record. A caller should drop the record when reading fails.
void phSettingsFromJson(const JsonValue& object, PhSettings& record) {
    readIsOnDefault(object, record.isOnDefault);
    readInt(object, "precision_ph", record.precision);
    ifPresent(object, "measurementMode", [&](const JsonValue& v) {
        const std::string mode = jsonString(v);
        if (mode == "pH")
            record.measurementMode = 0;
        else if (mode == "Voltage")
            record.measurementMode = 1;
        else
            jsonFail("invalid measurementMode");
    });
    readInt(object, "calIntervalInDays", record.calIntervalInDays);
}

// Only the flag and the mode come from JSON; referenceElectrolyte and referenceGiven keep what the
// caller put in the record.
void orpSettingsFromJson(const JsonValue& object, OrpSettings& record) {
    readIsOnDefault(object, record.isOnDefault);
    ifPresent(object, "measurementMode", [&](const JsonValue& v) {
        const std::string mode = jsonString(v);
        if (mode == "ORP")
            record.measurementMode = 0;
        else if (mode == "SHEP")
            record.measurementMode = 1;
        else
            jsonFail("invalid measurementMode " + mode);
    });
}

void turbiditySettingsFromJson(const JsonValue& object, TurbiditySettings& record) {
    readIsOnDefault(object, record.isOnDefault);
    ifPresent(object, "measurementMode", [&](const JsonValue& v) {
        const std::string mode = jsonString(v);
        if (mode == "FNU")
            record.measurementMode = 0;
        else if (mode == "NTU")
            record.measurementMode = 1;
        else
            jsonFail("invalid measurementMode " + mode);
    });
    ifPresent(object, "precision_trb", [&](const JsonValue& v) {
        // The unsigned cast folds both limits into one test: -1 becomes 4294967295 and is rejected
        // just as 2 is, which leaves 0 and 1.
        const auto precision = static_cast<uint32_t>(jsonInt(v));
        if (precision > 1) jsonFail("invalid precision_trb");
        record.precision = static_cast<int32_t>(precision);
        // Outside the default case, encodeTurbidityMenuWord changes a precision bit only when this
        // is set.
        record.precisionGiven = true;
    });
    ifPresent(object, "calIntervalInDays", [&](const JsonValue& v) {
        // The same unsigned test passes 0 to 999 days, which also fits the 16-bit interval of the
        // menu word.
        const auto interval = static_cast<uint32_t>(jsonInt(v));
        if (interval > 999) jsonFail("invalid calIntervalInDays");
        record.calIntervalInDays = static_cast<int32_t>(interval);
    });
}

// Both forms of saturation share code 1 and differ only in notNormalized, so each accepted mode
// sets the two fields together and no flag of an earlier mode survives. Without allowNormalized,
// "SaturationNormalized" ends in the failure branch.
void oxygenSettingsFromJson(const JsonValue& object, OxygenSettings& record, bool allowNormalized) {
    readIsOnDefault(object, record.isOnDefault);
    ifPresent(object, "measurementMode", [&](const JsonValue& v) {
        const std::string mode = jsonString(v);
        if (mode == "Concentration") {
            record.measurementMode = -1;
            record.notNormalized = false;
        } else if (mode == "Saturation") {
            record.measurementMode = 1;
            record.notNormalized = true;
        } else if (mode == "SaturationNormalized" && allowNormalized) {
            record.measurementMode = 1;
            record.notNormalized = false;
        } else if (mode == "PartialPressure") {
            record.measurementMode = 0;
            record.notNormalized = false;
        } else {
            jsonFail("invalid measurementMode");
        }
    });
    ifPresent(object, "t90", [&](const JsonValue& v) { record.t90 = static_cast<float>(jsonNumber(v)); });
    readBool(object, "salinityAdjust", record.salinityAdjust);
    readBool(object, "salinityFromSensor", record.salinityFromSensor);
    readDouble(object, "salinity", record.salinity);
    readInt(object, "calIntervalInDays", record.calIntervalInDays);
}

void lyrSettingsFromJson(const JsonValue& object, OxygenSettings& record) {
    oxygenSettingsFromJson(object, record, false);
}

void ralvikSettingsFromJson(const JsonValue& object, OxygenSettings& record) {
    oxygenSettingsFromJson(object, record, true);
}

// The cell constant limits, the default constant and automaticCalibSupported aren't taken from
// JSON. They must already be in the record, since the check of the manual constant depends on the
// limits.
void condSettingsFromJson(const JsonValue& object, CondSettings& record) {
    readIsOnDefault(object, record.isOnDefault);
    ifPresent(object, "measurementMode", [&](const JsonValue& v) {
        const std::string mode = jsonString(v);
        if (mode == "Conductivity")
            record.measurementMode = 0;
        else if (mode == "SAL")
            record.measurementMode = 1;
        else if (mode == "TDS")
            record.measurementMode = 2;
        else if (mode == "Resistivity")
            record.measurementMode = 3;
        else
            jsonFail("invalid measurementMode");
    });
    ifPresent(object, "enTempCompensation", [&](const JsonValue& v) {
        const std::string mode = jsonString(v);
        if (mode == "Linear")
            record.enTempCompensation = 0;
        else if (mode == "Non-linear")
            record.enTempCompensation = 2;
        else if (mode == "None")
            record.enTempCompensation = 4;
        else
            jsonFail("invalid enTempCompensation");
    });
    // The temperature travels as text, and condSettingsToJson writes it as text again, so a stored
    // object can be read back.
    ifPresent(object, "referenceTemp", [&](const JsonValue& v) {
        const std::string temperature = jsonString(v);
        if (temperature == "25")
            record.referenceTemp = 25;
        else if (temperature == "20")
            record.referenceTemp = 20;
        else
            jsonFail("invalid referenceTemp");
    });
    readDouble(object, "compensationFactorPerKelvin", record.compensationFactorPerKelvin);
    readDouble(object, "TDSFactor", record.TDSFactor);
    readBool(object, "useManualSetCellConstant", record.useManualSetCellConstant);
    // Checked even when useManualSetCellConstant is false. With the default limits of 0.45 and
    // 0.5, 0.475 is stored and 0.6 is rejected.
    ifPresent(object, "manualSetCellConstant", [&](const JsonValue& v) {
        const double value = jsonNumber(v);
        if (!isWithinRange(value, record.minCellConstant, record.maxCellConstant))
            jsonFail("invalid manualSetCellConstant");
        record.manualSetCellConstant = value;
    });
    readInt(object, "calIntervalInDays", record.calIntervalInDays);
}

// Any mode code other than 1 is written as "pH", so the text is one that phSettingsFromJson
// accepts.
JsonDocument phSettingsToJson(const PhSettings& record) {
    JsonDocument d = startObject(record.isOnDefault);
    auto& a = d.GetAllocator();
    addMode(d, record.measurementMode == 1 ? "Voltage" : "pH");
    jsonAdd(d, "calIntervalInDays", JsonValue(record.calIntervalInDays), a);
    jsonAdd(d, "precision_ph", JsonValue(record.precision), a);
    return d;
}

JsonDocument orpSettingsToJson(const OrpSettings& record) {
    JsonDocument d = startObject(record.isOnDefault);
    addMode(d, record.measurementMode == 1 ? "SHEP" : "ORP");
    return d;
}

JsonDocument turbiditySettingsToJson(const TurbiditySettings& record) {
    JsonDocument d = startObject(record.isOnDefault);
    auto& a = d.GetAllocator();
    addMode(d, record.measurementMode == 1 ? "NTU" : "FNU");
    jsonAdd(d, "calIntervalInDays", JsonValue(record.calIntervalInDays), a);
    jsonAdd(d, "precision_trb", JsonValue(record.precision), a);
    return d;
}

// Code 1 is written as "Saturation" whatever notNormalized says, and codes other than 0 and 1
// become "Concentration". ralvikSettingsToJson starts from this object, so a change here shows up
// there too.
JsonDocument lyrSettingsToJson(const OxygenSettings& record) {
    JsonDocument d = startObject(record.isOnDefault);
    auto& a = d.GetAllocator();
    addMode(d, record.measurementMode == 0 ? "PartialPressure"
               : record.measurementMode == 1 ? "Saturation"
                                             : "Concentration");
    jsonAdd(d, "calIntervalInDays", JsonValue(record.calIntervalInDays), a);
    jsonAdd(d, "t90", jsonNumberOrNull(static_cast<double>(record.t90)), a);
    jsonAdd(d, "salinityAdjust", JsonValue(record.salinityAdjust), a);
    jsonAdd(d, "salinityFromSensor", JsonValue(record.salinityFromSensor), a);
    jsonAdd(d, "salinity", jsonNumberOrNull(record.salinity), a);
    return d;
}

JsonDocument ralvikSettingsToJson(const OxygenSettings& record) {
    JsonDocument d = lyrSettingsToJson(record);
    if (record.measurementMode == 1) {
        const char* mode = record.notNormalized ? "Saturation" : "SaturationNormalized";
        d["measurementMode"].SetString(mode, d.GetAllocator());
        // RemoveMember needs an existing member, which holds because lyrSettingsToJson adds "t90"
        // in every mode. A saturation object therefore carries no t90, and reading it leaves the
        // record's t90 as it was.
        d.RemoveMember(d.FindMember("t90"));
    }
    return d;
}

JsonDocument condSettingsToJson(const CondSettings& record) {
    JsonDocument d = startObject(record.isOnDefault);
    auto& a = d.GetAllocator();
    addMode(d, record.measurementMode == 1   ? "SAL"
               : record.measurementMode == 2 ? "TDS"
               : record.measurementMode == 3 ? "Resistivity"
                                             : "Conductivity");
    jsonAdd(d, "calIntervalInDays", JsonValue(record.calIntervalInDays), a);
    // Codes other than 0 and 4 come out as "Non-linear", in line with the record's default of 2.
    jsonAddString(d, "enTempCompensation",
                  record.enTempCompensation == 0   ? "Linear"
                  : record.enTempCompensation == 4 ? "None"
                                                   : "Non-linear",
                  a);
    jsonAddString(d, "referenceTemp", std::to_string(record.referenceTemp), a);
    jsonAdd(d, "compensationFactorPerKelvin", jsonNumberOrNull(record.compensationFactorPerKelvin), a);
    jsonAdd(d, "useManualSetCellConstant", JsonValue(record.useManualSetCellConstant), a);
    jsonAdd(d, "manualSetCellConstant", jsonNumberOrNull(record.manualSetCellConstant), a);
    jsonAdd(d, "TDSFactor", jsonNumberOrNull(record.TDSFactor), a);
    // This member and the three after it are output only; condSettingsFromJson ignores them.
    jsonAdd(d, "automaticCalibSupported", JsonValue(record.automaticCalibSupported), a);
    jsonAdd(d, "defaultCellConstant", jsonNumberOrNull(record.defaultCellConstant), a);
    jsonAdd(d, "minCellConstant", jsonNumberOrNull(record.minCellConstant), a);
    jsonAdd(d, "maxCellConstant", jsonNumberOrNull(record.maxCellConstant), a);
    return d;
}

}  // namespace sensorstore
