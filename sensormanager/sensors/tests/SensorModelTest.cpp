/*
 * Exercises the sensor classes, the sensor manager and the analog-board sensor without hardware.
 * FakeNeeds plays the sensor store: tests put a FakeSensor with a reading and JSON documents into
 * its map, and MakeSensor builds a real sensor object on top of it. WiredFromFake and WirelessFake
 * give CSensorManager its two sides, with the wireless scan list and connection flags set by hand.
 * The model tests check derived quantities against worked values, and the manager tests follow
 * caching, listing and connection states as the fakes change.
 */
#include "analogboard/AnalogBoardManager.h"
#include "analogboard/AnalogSensor.h"
#include "environment/EnvironmentManager.h"
#include "sensors/SensorClasses.h"
#include "sensors/SensorManager.h"
#include "sensors/SensorManagerNeeds.h"
#include "store/SensorDataDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <typeinfo>

namespace {

// The defaults describe a measured pH electrode on a wired slot, reading 0 mV at 25 °C, so a test
// sets only what it is about.
struct FakeSensor {
    int type = 1;
    uint16_t code = 0x1105;
    int slot = 1;
    bool measured = true;
    double value = 0, temperature = 25;
    int64_t measuredAtMs = 0;
    std::map<std::string, std::string> documents;  // settings and calibration documents by name
};

// Sensors as the sensor store would present them.
class FakeNeeds : public ISensorNeeds {
public:
    // Public and read on each call, so a test can change a reading, slot or document after the
    // sensor object was made.
    std::map<std::string, FakeSensor> sensors;

    std::shared_ptr<ISensorStatic> GetStaticInfo(const std::string& id) override {
        const auto it = sensors.find(id);
        // The null result for an unknown id is what lets MakeSensor refuse to build a sensor.
        if (it == sensors.end()) return nullptr;
        return std::make_shared<ISensorStatic_base_impl>(id, it->second.type, "MODEL", "SN", "1.23", it->second.code);
    }
    // The count comes first because operator[] would insert a default sensor for an unknown id,
    // which would then look wired.
    int GetSlot(const std::string& id) override { return sensors.count(id) ? sensors[id].slot : 0; }
    bool GetLastMeasurement(const std::string& id, double& value, double& temperature, int64_t& measuredAtMs) override {
        const auto it = sensors.find(id);
        // Fails before any output is written, so the caller's earlier pair survives a failed read.
        if (it == sensors.end() || !it->second.measured) return false;
        value = it->second.value;
        temperature = it->second.temperature;
        measuredAtMs = it->second.measuredAtMs;
        return true;
    }
    void ListCalibrations(const std::string&, std::vector<std::string>&) override {}
    bool WriteCalibration(const std::string&, const std::string&) override { return false; }
    bool GetCalibration(const std::string& id, const std::string& name, std::string& out) override {
        // Calibrations and settings share one map, so a document name must be unique per sensor
        // across both kinds.
        return document(id, name, out);
    }
    void ReservedNotify(uint64_t) override {}
    bool ReservedQuery() override { return false; }
    bool SetSettings(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    bool GetSettings(const std::string& id, const std::string& name, const std::string& format, std::string& out) override {
        // Any format other than "json" fails even if the document exists.
        return format == "json" && document(id, name, out);
    }

private:
    bool document(const std::string& id, const std::string& name, std::string& out) {
        const auto it = sensors.find(id);
        if (it == sensors.end()) return false;
        const auto doc = it->second.documents.find(name);
        if (doc == it->second.documents.end()) return false;
        out = doc->second;
        return true;
    }
};

// Treats slots 1 to 4 as wired. These are slot numbers as GetSlot returns them, not the port
// numbers 2 to 5 that the real wired side tests.
class WiredFromFake : public ISensorManagerNeedWired {
public:
    explicit WiredFromFake(std::shared_ptr<FakeNeeds> n) : needs(std::move(n)) {}
    void GetWiredSensors(std::vector<std::string>& ids) override {
        // The map is ordered by id, so the list comes out sorted and tests can compare it exactly.
        for (const auto& [id, s] : needs->sensors)
            if (s.slot >= 1 && s.slot <= 4) ids.push_back(id);
    }
    bool IsWiredSensor(const std::string& id) override { return needs->GetSlot(id) >= 1 && needs->GetSlot(id) <= 4; }
    std::unique_ptr<ISensor> CreateSensor(const std::string& id) override { return MakeSensor(id, needs); }
    std::shared_ptr<FakeNeeds> needs;
};

// A wireless side driven by hand. Connect and disconnect requests are only logged and leave
// `entries` unchanged, so a test sets the flags itself to move a sensor to its next state.
class WirelessFake : public ISensorManagerNeedWireless {
public:
    explicit WirelessFake(std::shared_ptr<FakeNeeds> n, bool limited = false) : needs(std::move(n)), limited(limited) {}
    bool StartScan() override { return scanAllowed; }
    bool GetScanState(int& seconds) override {
        // A scan is reported as active with a fixed age, whether or not one was started.
        seconds = 3;
        return true;
    }
    bool GetKnownSensors(std::vector<std::string>& ids) override {
        for (const auto& [id, e] : entries) ids.push_back(id);
        return true;
    }
    bool ConnectSensor(const std::string& id) override {
        connects.push_back(id);
        return true;
    }
    bool DisconnectSensor(const std::string& id) override {
        disconnects.push_back(id);
        return true;
    }
    bool GetSensorInfo(const std::string& id, VEX_WIRELESS_SENSOR_ENTRY& entry) override {
        // Found by id in the hand-made scan list, independently of whether FakeNeeds knows the
        // sensor; that allows a sensor that has been seen but not connected.
        const auto it = entries.find(id);
        if (it == entries.end()) return false;
        entry = it->second;
        return true;
    }
    std::unique_ptr<ISensor> CreateSensor(const std::string& id) override {
        auto s = MakeSensor(id, needs);
        // Follows the rule of the real wireless side: a sensor that does not report the wireless
        // connection yields null.
        return s && s->GetConnection() == kWireless ? std::move(s) : nullptr;
    }
    void GetAdapters(std::vector<std::string>& ids) override { ids = {"F001-C1"}; }
    bool GetAdapterInfo(const std::string&, VEX_SENSOR_IDENTITY&) override { return false; }
    std::shared_ptr<ISensorManagerNeedWireless> ForAdapter(const std::string& id) override {
        // A limited object is itself the view of one adapter, so it offers no further one; the
        // same null answers an unknown adapter id.
        if (limited || id != "F001-C1") return nullptr;
        // The view shares the sensors but starts with an empty scan list of its own.
        return std::make_shared<WirelessFake>(needs, true);
    }

    std::shared_ptr<FakeNeeds> needs;
    bool limited;
    bool scanAllowed = true;
    std::map<std::string, VEX_WIRELESS_SENSOR_ENTRY> entries;
    std::vector<std::string> connects, disconnects;
};

// Builds an entry from the flags that determine the connection state. Requested without connected
// means connecting, both mean connected, and connected without requested means disconnecting; the
// reason matters together with the aborted flag.
VEX_WIRELESS_SENSOR_ENTRY entryOf(bool desired, bool connected, bool aborted = false, int reason = 0) {
    VEX_WIRELESS_SENSOR_ENTRY e;
    e.model = "WMODEL";
    e.serial = "W1";
    e.typeCode = 1;
    e.deviceCode = 0x1105;
    e.requested = desired;
    e.connected = connected;
    e.aborted = aborted;
    e.abortReason = reason;
    return e;
}

// Gives each test its own FakeNeeds, so ids and documents do not carry over between tests.
class SensorModel : public ::testing::Test {
protected:
    std::shared_ptr<FakeNeeds> needs = std::make_shared<FakeNeeds>();

    // Takes the sensor by value, so a test can go on editing its own copy for the next case. The
    // object is updated once here; a test that needs a sensor without a reading calls MakeSensor
    // directly.
    std::unique_ptr<ISensor> make(const std::string& id, FakeSensor sensor) {
        needs->sensors[id] = std::move(sensor);
        auto s = MakeSensor(id, needs);
        if (s) s->Update();
        return s;
    }
};

TEST_F(SensorModel, MakeSensorChoosesTheClassByTypeAndDeviceCode) {
    // Types 2 and 9 appear with both oxygen classes, so the type alone does not choose between
    // them. Decimal 10225 is 0x27F1 and 10113 is 0x2781, both with 2 as the top digit, while the
    // CDOSensor_impl rows have 7. The last rows show that types without a class of their own fall
    // back to the unknown sensor.
    struct Case { int type; uint16_t code; const char* cls; const char* parameter; } cases[] = {
        {1, 0x1105, "CPhSensor_impl", "pH"},
        {2, 0x7001, "CDOSensor_impl", "DissolvedOxygen"},
        {9, 0x7781, "CDOSensor_impl", "DissolvedOxygen"},
        {2, 10225, "CRalVIKSensor_impl", "DissolvedOxygen"},
        {9, 10113, "CRalVIKSensor_impl", "DissolvedOxygen"},
        {3, 0x3001, "CCondSensor_impl", "Conductivity"},
        {4, 0x9001, "CTurbiditySensor_impl", "Turbidity"},
        {8, 0x6123, "CORPSensor_impl", "ORP"},
        {0, 0, "CUnknownSensor_impl", "GENERIC"},
        {5, 0, "CUnknownSensor_impl", "GENERIC"},
        {6, 0, "CUnknownSensor_impl", "GENERIC"},
        {256, 0, "CUnknownSensor_impl", "GENERIC"},
        {77, 0, "CUnknownSensor_impl", "GENERIC"},
    };
    for (const auto& c : cases) {
        FakeSensor s;
        s.type = c.type;
        s.code = c.code;
        auto sensor = make("X", s);
        ASSERT_TRUE(sensor) << c.type;
        const auto& object = *sensor;
        // The type name is compiler-specific and may carry extra characters, so the class name is
        // searched for in it. Applying typeid to a reference to the object gives its dynamic class
        // rather than ISensor.
        EXPECT_NE(std::string(typeid(object).name()).find(c.cls), std::string::npos) << c.type << " " << c.code;
        EXPECT_EQ(sensor->GetParameters().front(), c.parameter);
    }
    EXPECT_FALSE(MakeSensor("absent", needs));
}

TEST_F(SensorModel, OxygenVocabularyAndDocumentNamesFollowTheType9Flag) {
    FakeSensor bod2;
    bod2.type = 2;
    bod2.code = 10225;
    const auto modes2 = make("B2", bod2)->GetModes("DissolvedOxygen");
    // This is the BOD-probe code with type 2, and it gets the plain saturation mode. The next
    // sensor has an optical code with type 9 and gets the normalized one, so the vocabulary
    // follows the type and not the class.
    EXPECT_EQ(modes2, (std::vector<std::string>{"PartialPressure", "Concentration", "Saturation"}));
    FakeSensor plain9;
    plain9.type = 9;
    plain9.code = 0x7001;
    EXPECT_EQ(make("B9", plain9)->GetModes("DissolvedOxygen").back(), "SaturationNormalized");
}

TEST_F(SensorModel, CommonTemperatureModel) {
    needs->sensors["P"] = FakeSensor{};
    // Made without an update, so there is no measurement yet and every value is NaN, though the
    // temperature parameter is already offered.
    auto sensor = MakeSensor("P", needs);
    EXPECT_TRUE(std::isnan(sensor->GetMeasurement()));
    EXPECT_TRUE(std::isnan(sensor->GetValue("Temperature", "Temperature", "°C")));
    EXPECT_EQ(sensor->GetParameters().back(), "Temperature");

    needs->sensors["P"].value = 12.5;
    needs->sensors["P"].temperature = 150.0;  // outside what a pH electrode accepts
    ASSERT_TRUE(sensor->Update());
    // An unusable own temperature changes the parameter's name as well as its value: the 25 °C
    // default appears as auxiliaryTemperature, and asking for Temperature gives NaN.
    EXPECT_EQ(sensor->GetParameters().back(), "auxiliaryTemperature");
    EXPECT_DOUBLE_EQ(sensor->GetValue("auxiliaryTemperature", "Temperature", "°C"), 25.0);
    EXPECT_TRUE(std::isnan(sensor->GetValue("Temperature", "Temperature", "°C")));

    needs->sensors["P"].temperature = 21.0;
    ASSERT_TRUE(sensor->Update());
    EXPECT_DOUBLE_EQ(sensor->GetValue("Temperature", "Temperature", "°C"), 21.0);
    // The unit has to match too; there is no conversion to kelvin.
    EXPECT_TRUE(std::isnan(sensor->GetValue("Temperature", "Temperature", "K")));
    // Starts at zero, so the limits checked below must have been written by the call.
    SensorRange range{0, 0, 0};
    ASSERT_TRUE(sensor->GetRange("Temperature", "Temperature", "°C", range));
    EXPECT_EQ(range.min, -5.0);
    EXPECT_EQ(range.max, 105.0);
    EXPECT_EQ(range.decimals, 1);
    EXPECT_FALSE(sensor->GetRange("Temperature", "Other", "°C", range));

    // The reading is now refused, yet the object goes on answering with 12.5 from its last good
    // update.
    needs->sensors["P"].measured = false;
    EXPECT_FALSE(sensor->Update());
    EXPECT_DOUBLE_EQ(sensor->GetMeasurement(), 12.5) << "a failed read keeps the pair";
    EXPECT_EQ(sensor->GetConnection(), 1);
}

TEST_F(SensorModel, PhFromVoltageWithItsCalibration) {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Each row is 7 + (mV - offset) / slope at the reading's temperature. With offset -45,
    // (-104.16 + 45) / -59.16 = 1 gives 8.0; with slope -50, 59.16 / 50 = 1.1832 gives 8.1832. A
    // missing, invalid or unreadable record leads to the default calibration, so -59.16 mV at 25
    // °C gives 8.0 there.
    struct Case { double mV, celsius; const char* currentCal; double pH; } cases[] = {
        {-177.48, 25, nullptr, 10.0},
        {0, 25, nullptr, 7.0},
        {-59.16, 37, nullptr, 7.961309},
        {-100, 10, R"({"payload": {"bValid": true, "dSlope": -58, "dOffset": 5}})", 8.906249},
        {-59.16, 25, R"({"payload": {"bValid": false, "dSlope": -65, "dOffset": 0}})", 8.0},
        {-59.16, 25, R"({"payload": {"bValid": "yes"}})", 8.0},  // JSON error: default applies
        {-59.16, 25, "not json", 8.0},
        // A valid record outside the window (an older file) is still the one in force: no pH,
        // and the default (which would give 8.0) does not stand in.
        {-59.16, 25, R"({"payload": {"bValid": true, "dSlope": -65, "dOffset": 0}})", kNaN},
        {-59.16, 25, R"({"payload": {"bValid": true, "dSlope": -59.16, "dOffset": 45.5}})", kNaN},
        {-59.16, 25, R"({"payload": {"bValid": true, "dSlope": -49.9, "dOffset": 0}})", kNaN},
        {-59.16 - 45, 25, R"({"payload": {"bValid": true, "dSlope": -59.16, "dOffset": -45}})", 8.0},
        {-59.16, 25, R"({"payload": {"bValid": true, "dSlope": -50, "dOffset": 0}})", 8.1832},
    };
    for (const auto& c : cases) {
        FakeSensor s;
        s.value = c.mV;
        s.temperature = c.celsius;
        // A null pointer means that no document is stored at all, which is a different case from a
        // stored document that cannot be parsed.
        if (c.currentCal) s.documents["currentCal"] = c.currentCal;
        auto sensor = make("P", s);
        const double pH = sensor->GetValue("pH", "pH", "");
        if (std::isnan(c.pH)) {
            EXPECT_TRUE(std::isnan(pH)) << (c.currentCal ? c.currentCal : "") << " gave " << pH;
        } else {
            EXPECT_NEAR(pH, c.pH, 1e-4) << c.mV << " mV " << (c.currentCal ? c.currentCal : "");
        }
        // The raw voltage does not depend on the calibration, so it must come through even when
        // the pH is NaN.
        EXPECT_DOUBLE_EQ(sensor->GetValue("pH", "Voltage", "mV"), c.mV);
    }
}

TEST_F(SensorModel, OrpElectrodeVariants) {
    FakeSensor excluded;
    excluded.type = 8;
    // The variant is the low twelve bits of the code: 0x181 is 385. For this one the SHEP mode is
    // neither listed nor computed, while the plain reading still works.
    excluded.code = 0x1181;  // variant 385
    excluded.value = 100;
    auto orp = make("R", excluded);
    EXPECT_EQ(orp->GetModes("ORP"), std::vector<std::string>{"ORP"});
    EXPECT_TRUE(std::isnan(orp->GetValue("ORP", "SHEP", "mV")));
    EXPECT_DOUBLE_EQ(orp->GetValue("ORP", "ORP", "mV"), 100);

    FakeSensor kind1 = excluded;
    kind1.code = 0x61A2;  // variant 418
    // 0x1A2 is 418, a variant that uses reference kind 1, which adds 196.487 mV at 25 °C.
    EXPECT_NEAR(make("R1", kind1)->GetValue("ORP", "SHEP", "mV"), 100 + 196.487, 1e-3);
    FakeSensor kind0 = excluded;
    kind0.code = 0x6123;
    // Variant 0x123 takes reference kind 0 instead, so the same 100 mV reading ends up about 11 mV
    // higher.
    EXPECT_NEAR(make("R0", kind0)->GetValue("ORP", "SHEP", "mV"), 100 + 207.343, 1e-3);
}

TEST_F(SensorModel, ConductivityDerivedQuantities) {
    FakeSensor s;
    s.type = 3;
    s.code = 0x3001;
    s.value = 2974.7;  // µS: 1.413 mS/cm with the default cell constant 0.475
    s.documents["condSettings"] = "{}";
    auto cond = make("C", s);
    // 2974.7 µS x 0.475 = 1412.98 µS/cm, or 1.41298 mS/cm. The empty settings document leaves the
    // defaults in place, and at 25 °C the temperature compensation changes nothing.
    const double mScm = cond->GetValue("Conductivity", "Conductivity", "mS/cm");
    EXPECT_NEAR(mScm, 1.41298, 1e-4);
    EXPECT_NEAR(cond->GetValue("Conductivity", "Conductivity", "µS/cm"), mScm * 1000, 1e-6);
    // Resistivity is the reciprocal of conductivity, so 1.41298 mS/cm gives about 0.7077 kΩ*cm;
    // the other two units differ by powers of ten.
    EXPECT_NEAR(cond->GetValue("Conductivity", "Resistivity", "kΩ*cm"), 1 / mScm, 1e-9);
    EXPECT_NEAR(cond->GetValue("Conductivity", "Resistivity", "Ω*cm"), 1000 / mScm, 1e-6);
    EXPECT_NEAR(cond->GetValue("Conductivity", "Resistivity", "MΩ*cm"), 1 / (1000 * mScm), 1e-12);
    EXPECT_DOUBLE_EQ(cond->GetValue("Conductivity", "Conductance", "µS"), 2974.7);
    EXPECT_NEAR(cond->GetValue("Conductivity", "TDS", "mg/l"), 1412.98, 0.1);

    s.temperature = 30;
    // The factor is a fraction per kelvin, so 0.01995 means 1.995 % per K. With the manual cell
    // constant, 3107.9 x 0.5 = 1554 µS/cm, and dividing by 1.09975 for the 5 K above reference
    // gives about 1413.
    s.documents["condSettings"] = R"({"enTempCompensation": "Linear", "compensationFactorPerKelvin": 0.01995,
        "referenceTemp": "25", "TDSFactor": 0.5, "useManualSetCellConstant": true, "manualSetCellConstant": 0.5})";
    s.value = 3107.9;
    auto linear = make("C2", s);
    EXPECT_NEAR(linear->GetValue("Conductivity", "Conductivity", "mS/cm"), 1.412993, 1e-5);

    // The manual constant is switched off, so the calibrated 1.0 from currentCal applies and 1000
    // µS becomes 1 mS/cm. The reading is still at 30 °C, so any compensation to 20 °C would show
    // up in the result.
    s.documents["condSettings"] = R"({"enTempCompensation": "None", "referenceTemp": "20", "TDSFactor": 2,
        "useManualSetCellConstant": false})";
    s.documents["currentCal"] = R"({"payload": {"bValid": true, "cellConstant": 1.0}})";
    s.value = 1000;
    auto calibrated = make("C3", s);
    EXPECT_NEAR(calibrated->GetValue("Conductivity", "Conductivity", "mS/cm"), 1.0, 1e-6);

    FakeSensor fresh;
    fresh.type = 3;
    needs->sensors["C4"] = fresh;
    // Without an update there is no conductance to work from, so the derived value is NaN and not
    // 0.
    EXPECT_TRUE(std::isnan(MakeSensor("C4", needs)->GetValue("Conductivity", "Conductivity", "mS/cm")));
}

TEST_F(SensorModel, OxygenConcentrationSaturationAndSalinitySource) {
    // Saturation depends on the air pressure held by the environment manager, outside this
    // fixture, so it is set here and put back at the end.
    GetEnvironmentManager()->SetAirPressure("test", 1013.25f);
    FakeSensor s;
    s.type = 2;
    s.code = 0x7001;
    s.value = 200;
    s.temperature = 20;
    auto oxygen = make("O", s);
    // The saturation fraction 0.964435 as a percentage.
    EXPECT_NEAR(oxygen->GetValue("DissolvedOxygen", "Saturation", "%"), 96.4435, 1e-3);
    EXPECT_NEAR(oxygen->GetValue("DissolvedOxygen", "Concentration", "mg/l"), 8.763056, 1e-5) << "no documents: S = 0";
    EXPECT_DOUBLE_EQ(oxygen->GetValue("DissolvedOxygen", "PartialPressure", "mbar"), 200);
    // The normalized saturation belongs to type 9, so a type 2 sensor answers NaN.
    EXPECT_TRUE(std::isnan(oxygen->GetValue("DissolvedOxygen", "SaturationNormalized", "%")));

    s.documents["lyrRuntimeSettings"] = R"({"salinityProvidingSensor": "1105-PH"})";
    s.documents["lyrSettings"] = R"({"salinityAdjust": true, "salinityFromSensor": true, "salinity": 35})";
    EXPECT_NEAR(make("O2", s)->GetValue("DissolvedOxygen", "Concentration", "mg/l"), 7.142652, 1e-4)
        << "the providing sensor is no conductivity sensor: the own salinity applies";
    // With the adjustment off the stored salinity of 35 is ignored, and the result goes back to
    // the 8.763 of fresh water.
    s.documents["lyrSettings"] = R"({"salinityAdjust": false, "salinityFromSensor": true, "salinity": 35})";
    EXPECT_NEAR(make("O3", s)->GetValue("DissolvedOxygen", "Concentration", "mg/l"), 8.763056, 1e-5);
    // An incomplete document counts as unreadable as a whole, so the adjustment it does switch on
    // has no effect either.
    s.documents["lyrSettings"] = R"({"salinityAdjust": true})";  // JSON error
    EXPECT_NEAR(make("O4", s)->GetValue("DissolvedOxygen", "Concentration", "mg/l"), 8.763056, 1e-5);
    // Puts the default back, so tests that run later do not see this one's pressure.
    GetEnvironmentManager()->SetAirPressure("hardcoded", kDefaultAirPressureMbar);
}

TEST_F(SensorModel, BodProbeCurrentBecomesPartialPressure) {
    FakeSensor s;
    s.type = 9;
    s.code = 10113;
    // At 20 °C the current needs no temperature compensation, so the results below test the slope
    // and zero current alone.
    s.value = 100;  // nA at 20 °C
    s.temperature = 20;
    auto bod = make("K", s);
    EXPECT_NEAR(bod->GetValue("DissolvedOxygen", "PartialPressure", "mbar"), 100 / 22.28, 1e-4);
    // The cap type selects the default slope: the same 100 nA is divided by 66.09 instead of
    // 22.28, giving 1.513 mbar instead of 4.488.
    s.documents["kelRalvikRuntimeSettings"] = R"({"capCoeffs": "RalVIK Black"})";
    EXPECT_NEAR(make("K2", s)->GetValue("DissolvedOxygen", "PartialPressure", "mbar"), 100 / 66.09, 1e-4);
    // A valid calibration replaces the cap's default: (100 - 10) / 0.5 = 180 mbar.
    s.documents["currentCal"] = R"({"payload": {"bValid": true, "slopeInNanoAmperePerMilliBar": 0.5,
        "zeroCurrentInNanoAmpere": 10}})";
    EXPECT_NEAR(make("K3", s)->GetValue("DissolvedOxygen", "PartialPressure", "mbar"), 180, 1e-3);
    // A zero slope cannot be divided by; the result is NaN, not infinity and not a value from the
    // default slope.
    s.documents["currentCal"] = R"({"payload": {"bValid": true, "slopeInNanoAmperePerMilliBar": 0,
        "zeroCurrentInNanoAmpere": 0}})";
    EXPECT_TRUE(std::isnan(make("K4", s)->GetValue("DissolvedOxygen", "PartialPressure", "mbar")));

    // An automatic reading delivers the partial pressure itself, so 150 comes back unchanged and
    // is not divided by the probe's slope.
    bod->SetAutoReadResult(150.0, 20.0);
    EXPECT_DOUBLE_EQ(bod->GetValue("DissolvedOxygen", "PartialPressure", "mbar"), 150.0);
    EXPECT_DOUBLE_EQ(bod->GetValue("Temperature", "Temperature", "°C"), 20.0);
}

TEST_F(SensorModel, TurbidityAndUnknownSensors) {
    FakeSensor t;
    // The device code stays at the pH default 0x1105, so the class here follows from the type
    // alone.
    t.type = 4;
    t.value = 12.3;
    auto turbidity = make("T", t);
    EXPECT_DOUBLE_EQ(turbidity->GetValue("Turbidity", "NTU", "NTU"), 12.3);
    // Mode and unit go in pairs: NTU cannot be read as FNU, though FNU exists as a mode of its
    // own.
    EXPECT_TRUE(std::isnan(turbidity->GetValue("Turbidity", "NTU", "FNU")));
    SensorRange r{};
    ASSERT_TRUE(turbidity->GetRange("Turbidity", "FNU", "FNU", r));
    EXPECT_EQ(r.max, 4000.0);
    FakeSensor u;
    u.type = 5;
    u.value = 3.5;
    auto unknown = make("U", u);
    EXPECT_EQ(unknown->GetParameters(), std::vector<std::string>{"GENERIC"});
    EXPECT_DOUBLE_EQ(unknown->GetValue("GENERIC", "GENERIC", ""), 3.5);
    // The unknown sensor answers for its temperature although its parameter list names just
    // GENERIC.
    EXPECT_DOUBLE_EQ(unknown->GetValue("Temperature", "Temperature", "°C"), 25.0);
}

TEST(SensorManagerTest, CacheKeepsTheObjectWhileTheConnectionIsUnchanged) {
    auto needs = std::make_shared<FakeNeeds>();
    needs->sensors["1105-A"] = FakeSensor{};
    CSensorManager manager(std::make_shared<WiredFromFake>(needs), std::make_shared<WirelessFake>(needs), true);
    const auto first = manager.GetSensor("1105-A");
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->Update());
    // Changes the stored reading without an update. A newly made object would differ from the
    // first one, so pointer and value together show that the cached object was returned.
    needs->sensors["1105-A"].value = 5.0;
    EXPECT_EQ(manager.GetSensor("1105-A"), first);
    EXPECT_DOUBLE_EQ(first->GetValue("pH", "Voltage", "mV"), 0.0) << "the cached object keeps its measurement";
    std::vector<std::string> ids;
    // Listing the sensors must not replace or drop the cached object either.
    manager.GetSensorIds(ids);
    EXPECT_EQ(manager.GetSensor("1105-A"), first);
    // With the sensor gone its slot becomes 0, so it is no longer wired. The cache has to notice
    // this and not return the old object.
    needs->sensors.erase("1105-A");
    EXPECT_FALSE(manager.GetSensor("1105-A"));
    EXPECT_FALSE(manager.GetSensor("nobody"));
}

// A wireless entry's type follows the top four bits of its product code; 2 (an amperometric BOD
// probe's class) is no optical oxygen sensor. One adapter's view offers no further adapter; the
// all-adapters object gives a view of any id, whose operations fail for an unknown adapter.
TEST(SensorManagerNeedsTest, WirelessEntryTypesAndTheOneAdapterView) {
    // Covers both ends of the table and values beyond it. 16 cannot come from a four-bit class but
    // checks the upper bound as well.
    const std::map<int, int> expected{{0, 0}, {1, 1}, {2, 0}, {3, 3}, {4, 0},  {5, 0},  {6, 8},
                                      {7, 2}, {8, 0}, {9, 4}, {10, 0}, {15, 0}, {16, 0}};
    for (const auto& [deviceClass, type] : expected) EXPECT_EQ(SensorTypeOfDeviceClass(deviceClass), type) << deviceClass;

    WirelessSensorManagerNeedsOneCentral one(std::make_shared<SensorNeeds>(), "F001-C1");
    VEX_SENSOR_IDENTITY info;
    EXPECT_FALSE(one.GetAdapterInfo("F001-C1", info));
    EXPECT_FALSE(one.ForAdapter("F001-C1"));
    // Filled beforehand, so an empty result proves that the call clears the vector.
    std::vector<std::string> adapters{"stale"};
    one.GetAdapters(adapters);
    EXPECT_TRUE(adapters.empty());

    WirelessSensorManagerNeeds all(std::make_shared<SensorNeeds>());
    const auto unknown = all.ForAdapter("F001-NONE");
    ASSERT_TRUE(unknown);
    // Neither the start value nor a plausible age, so the -1 below must have been written even
    // though the call fails.
    int seconds = 7;
    EXPECT_FALSE(unknown->GetScanState(seconds));
    EXPECT_EQ(seconds, -1);
    VEX_WIRELESS_SENSOR_ENTRY entry;
    EXPECT_FALSE(unknown->GetSensorInfo("1105-W1", entry));
    std::vector<std::string> known;
    EXPECT_FALSE(unknown->GetKnownSensors(known));
    EXPECT_FALSE(unknown->ConnectSensor("1105-W1"));
    EXPECT_FALSE(unknown->ForAdapter("F001-NONE"));
}

TEST(SensorManagerTest, WirelessSensorsAppearWhenConnected) {
    auto needs = std::make_shared<FakeNeeds>();
    FakeSensor w;
    // Takes the sensor off the wired slots, so the manager can reach it through the wireless side
    // only.
    w.slot = kWireless;
    needs->sensors["1105-W1"] = w;
    needs->sensors["1105-B"] = FakeSensor{};
    auto wireless = std::make_shared<WirelessFake>(needs);
    wireless->entries["1105-W1"] = entryOf(true, false);
    wireless->entries["1105-B"] = entryOf(true, true);  // also wired: listed once
    CSensorManager manager(std::make_shared<WiredFromFake>(needs), wireless, true);

    std::vector<std::string> ids;
    manager.GetSensorIds(ids);
    // The wireless sensor is requested but not yet connected, so it is left out.
    EXPECT_EQ(ids, std::vector<std::string>{"1105-B"});
    EXPECT_EQ(manager.GetConnectionState("1105-W1"), kWirelessConnecting);
    EXPECT_FALSE(manager.GetSensor("1105-W1"));
    wireless->entries["1105-W1"] = entryOf(true, true);
    manager.GetSensorIds(ids);
    // The vector still held the first result, so an exact match also shows that GetSensorIds
    // replaces the content.
    EXPECT_EQ(ids, (std::vector<std::string>{"1105-B", "1105-W1"}));
    EXPECT_TRUE(manager.GetSensor("1105-W1"));
    wireless->entries["1105-W1"] = entryOf(false, true);
    EXPECT_EQ(manager.GetConnectionState("1105-W1"), kWirelessDisconnecting);
    // A sensor that is being disconnected is still connected, so it is served until the link is
    // really down.
    EXPECT_TRUE(manager.GetSensor("1105-W1"));
    wireless->entries["1105-W1"] = entryOf(false, false, true, kAbortReadOnly);
    EXPECT_EQ(manager.GetConnectionState("1105-W1"), kWirelessConnectionAborted);
    EXPECT_EQ(manager.GetAbortReason("1105-W1"), kAbortReadOnly);
    EXPECT_EQ(manager.GetConnectionState("nobody"), kWirelessNotFound);
}

TEST(SensorManagerTest, ConnectListAndScanOnlyIdentities) {
    auto needs = std::make_shared<FakeNeeds>();
    auto wireless = std::make_shared<WirelessFake>(needs);
    wireless->entries["1105-W1"] = entryOf(false, false);
    CSensorManager manager(std::make_shared<WiredFromFake>(needs), wireless, true);

    // An id the scan list does not know is refused before it reaches the wireless side, as the
    // empty log shows. Disconnecting such an id succeeds, since there is nothing to undo.
    EXPECT_FALSE(manager.ConnectSensor("1105-XX"));
    EXPECT_TRUE(wireless->connects.empty());
    EXPECT_TRUE(manager.DisconnectSensor("1105-XX"));

    // FakeNeeds has no such sensor, so the identity is built from the scan entry alone. The entry
    // carries no software version, which is why that field is empty.
    const auto identity = manager.GetSensorStatic("1105-W1");
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->GetModel(), "WMODEL");
    EXPECT_EQ(identity->GetSerialNo(), "W1");
    EXPECT_EQ(identity->GetSwVersion(), "");

    EXPECT_TRUE(manager.ConnectSensor("1105-W1"));
    EXPECT_EQ(wireless->connects, std::vector<std::string>{"1105-W1"});
    EXPECT_TRUE(manager.IsConnectionDesired("1105-W1"));
    wireless->entries.clear();  // the scan list lost it: still listed until the next connect
    std::vector<std::string> ids;
    manager.GetWirelessSensorIds(ids);
    EXPECT_EQ(ids, std::vector<std::string>{"1105-W1"});
    wireless->entries["1105-W2"] = entryOf(false, false);
    // Connecting the second sensor also drops the first from the list, because the scan no longer
    // knows it.
    EXPECT_TRUE(manager.ConnectSensor("1105-W2"));
    manager.GetWirelessSensorIds(ids);
    EXPECT_EQ(ids, std::vector<std::string>{"1105-W2"});

    std::string scanId;
    int seconds = 0;
    ASSERT_TRUE(manager.StartScan());
    manager.GetScanStatus(scanId, seconds);
    EXPECT_EQ(scanId.size(), 36u);
    // A refused scan must not produce a new identifier, or clients would wait for results of a
    // scan that never ran.
    wireless->scanAllowed = false;
    EXPECT_FALSE(manager.StartScan());
    std::string again;
    manager.GetScanStatus(again, seconds);
    EXPECT_EQ(again, scanId) << "a refused scan keeps the identifier";

    const auto adapter = manager.GetAdapter("F001-C1");
    ASSERT_TRUE(adapter);
    // The adapter's manager works on a limited view, whose ForAdapter gives null, so the nesting
    // ends after one level.
    EXPECT_FALSE(adapter->GetAdapter("F001-C1"));
    EXPECT_FALSE(manager.GetAdapter("other"));
}

// An analog-board sensor whose current calibration record is given as text.
class AnalogSensorWithRecord : public AnalogSensor {
public:
    using AnalogSensor::AnalogSensor;
    bool ReadCalibrationDocument(const std::string& name, std::string& text) const override {
        // An empty record stands for no stored calibration; names other than currentCal fail too.
        if (name != "currentCal" || record.empty()) return false;
        text = record;
        return true;
    }
    // Tests assign this between two GetValue calls without any update, which works because the
    // calibration is read again for each value.
    std::string record;
};

TEST(AnalogSensorTest, PhFromTheBoardValuesAndRobustCalibrationReads) {
    AnalogBoardManager board;  // no board behind it
    AnalogSensorWithRecord sensor(board);
    EXPECT_EQ(sensor.GetConnection(), kAnalogBoard);
    EXPECT_EQ(sensor.GetModel(), "AnalogBoard");
    EXPECT_EQ(sensor.GetProductCode(), 1201);
    // At 0 mV and zero offset the slope drops out, so the result is 7 even at 0 °C.
    EXPECT_NEAR(sensor.GetValue("pH", "pH", "pH"), 7.0, 1e-6) << "0 mV, 0 °C, default calibration";
    sensor.SetBoardValues(-59.16, 25);
    EXPECT_NEAR(sensor.GetValue("pH", "pH", "pH"), 8.0, 1e-4);
    // A voltage asked for in the unit of pH is refused with NaN instead of being returned as a
    // number.
    EXPECT_TRUE(std::isnan(sensor.GetValue("pH", "Voltage", "pH")));
    EXPECT_DOUBLE_EQ(sensor.GetValue("pH", "Voltage", "mV"), -59.16);

    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    // With the valid record, (-59.16 - 5) / -58 = 64.16 / 58 gives pH 8.106. Malformed records,
    // and a bValid that is a number instead of a boolean, fall back to the default and give 8.0.
    // The last row starts with a UTF-8 byte order mark, which must not stop the record from being
    // read.
    struct Case { const char* record; double pH; } cases[] = {
        {R"({"payload": {"bValid": true, "dSlope": -58, "dOffset": 5}})", 7.0 + 64.16 / 58.0},
        {R"({"payload": {"bValid": false, "dSlope": -58, "dOffset": 5}})", 8.0},
        // A valid record outside the window is still the one in force: no pH, no default instead.
        {R"({"payload": {"bValid": true, "dSlope": -45, "dOffset": 0}})", kNaN},
        {R"({"payload": {"bValid": true, "dSlope": -59.16, "dOffset": 50}})", kNaN},
        {R"({"payload": "x"})", 8.0},                                            // malformed: no escape
        {R"({"payload": {"bValid": 1}})", 8.0},
        {R"({"payload": {"bValid": true, "dSlope": "a", "dOffset": 0}})", 8.0},
        {R"([1, 2])", 8.0},
        {"\xEF\xBB\xBF{\"payload\": {\"bValid\": true, \"dSlope\": -58, \"dOffset\": 5}}", 7.0 + 64.16 / 58.0},
    };
    for (const auto& c : cases) {
        sensor.record = c.record;
        const double pH = sensor.GetValue("pH", "pH", "pH");
        if (std::isnan(c.pH)) {
            EXPECT_TRUE(std::isnan(pH)) << c.record << " gave " << pH;
        } else {
            EXPECT_NEAR(pH, c.pH, 1e-4) << c.record;
        }
    }
    float slope = 0, offset = 0;
    sensor.record = R"({"payload": "x"})";
    // Reports failure for a payload of the wrong kind by its return value, without letting a JSON
    // exception out.
    EXPECT_FALSE(sensor.GetCurrentCalibration(slope, offset));
}

TEST(AnalogSensorTest, CalibStoreKeepsTheRecordAndRefusesBrokenInput) {
    // mkdtemp writes the generated name into its argument, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/korvane-analog-sensor.XXXXXX";
    const std::string dir = ::mkdtemp(pattern);
    sensorstore::setSensorManagerDataDirectory(dir);
    AnalogBoardManager board;
    AnalogSensor sensor(board);
    // Refused input must leave nothing behind, which the empty calibration list confirms.
    EXPECT_FALSE(sensor.CalibStore("not json"));
    std::vector<std::string> list;
    sensor.GetCalibrationList(list);
    EXPECT_TRUE(list.empty());
    // The record is marked as not valid and is still stored: bValid decides whether a calibration
    // is used, not whether it is kept.
    EXPECT_TRUE(sensor.CalibStore(
        R"({"payloadType": "phCalibration", "payloadVersion": 1, "payload": {"bValid": false, "bDefault": false,
            "completedAt": "2026-12-18T10:00:00Z", "dSlope": -58, "dOffset": 1}})"));
    sensor.GetCalibrationList(list);
    EXPECT_EQ(list.size(), 1u);
    std::string text;
    EXPECT_TRUE(sensor.ReadCalibrationDocument("currentCal", text));
    // The text stored above contains a line break, so its absence shows that the JSON was written
    // anew and not copied.
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact JSON";
    std::filesystem::remove_all(dir);
}

}  // namespace
