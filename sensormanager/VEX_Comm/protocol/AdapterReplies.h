#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reply lines of the sensor-adapter protocol. Every parser is a pure function of the reply
// text and the slot / sub-slot (0-based) that the request addressed.

struct AdapterVersion {
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
    std::string text;
};

struct SensorIdentity {
    std::string identifier;  // device code in upper-case hex, "-", serial
    std::string serial;
    std::string model;
    uint16_t deviceCode = 0;
    std::string swVersion;
    std::string fifth;
    bool disconnected = false;
    int32_t pendingClass = -1;
};

struct MeasurementReply {
    int32_t deviceClass = 0;
    float value = 0;
    float temperature = 0;
    uint64_t status = 0;
};

struct SensorNameReply {
    bool available = false;
    bool second = false;
    std::string text;
};

std::string MakeSensorIdentifier(uint16_t deviceCode, const std::string& serial);

bool ParseReply(const std::string& reply, const std::string& code, int slot, int subSlot, std::string& payload);
bool DecodeBlock(const std::string& text, uint8_t* bytes, std::size_t n);
bool ParseFloat(const std::string& text, float& out);
std::string TrimLeadingSpace(const std::string& text);
std::string CutAtSpace(const std::string& text);
std::string CutAtNonPrintable(const std::string& text);

bool IsAckReply(const std::string& reply);
bool IsAckReply(const char* text, std::size_t length);
bool IsAdapterBusyReply(const std::string& reply);

bool ParseAdapterVersion(const std::string& reply, AdapterVersion& version);
bool IsVersionAtLeast(const AdapterVersion& version, int major, int minor, int patch);
bool IsAdapterVersionAccepted(const AdapterVersion& version);  // >= 0.55.1
bool IsCentralRestartAllowed(const std::string& reply);        // >= 0.63.5

bool ParseIdentityReply(int slot, int subSlot, const std::string& reply, SensorIdentity& identity);
bool ParseMeasurementReply(int slot, int subSlot, const std::string& reply, MeasurementReply& m);

bool HasStatusWord(int deviceClass);
uint64_t StatusWordOf(int deviceClass, uint64_t status);
bool IsStatusValid(int deviceClass, uint64_t status);

bool ParseSensorNameReply(int slot, int subSlot, const std::string& reply, SensorNameReply& out);
bool ParseOriginalSensorNameReply(int slot, int subSlot, const std::string& reply, SensorNameReply& out);

// Settings block size and valid-marker position of a device class; false for classes without one.
bool SettingsBlockLayout(int deviceClass, std::size_t& size, std::size_t& markerIndex);
bool ParseSettingsReply(int slot, int subSlot, const std::string& reply, int deviceClass,
                        std::vector<uint8_t>& bytes, bool& valid);
bool ParseLyrT90Reply(int slot, int subSlot, const std::string& reply, float& t90);
bool ParseTurbidityCalStartReply(int slot, int subSlot, const std::string& reply, uint8_t (&block)[25]);
bool ParseTurbidityCalQualityReply(int slot, int subSlot, const std::string& reply, uint8_t (&block)[25]);

// Expected calibration-history record size of a device code; 0 when the class keeps none.
std::size_t CalibrationRecordSize(uint16_t deviceCode);
bool ParseCalibrationEntryReply(int slot, int subSlot, const std::string& reply, uint8_t (&buffer)[192],
                                std::size_t expected, bool& present);
bool ParseEepromReadReply(int slot, int subSlot, const std::string& reply, std::vector<uint8_t>& bytes);
bool ParseEepromWriteReply(int slot, int subSlot, const std::string& reply, unsigned expected);
bool ParseCapInfoReply(int slot, int subSlot, const std::string& reply, std::string& cap, std::string& serial);
bool ParseCapCoefficientsReply(int slot, int subSlot, const std::string& reply, std::string& coefficients);
bool NormalizeCapCoefficients(const std::string& text, std::string& out);
bool ParseCurrentPhaseReply(int slot, int subSlot, const std::string& reply, float& out);
bool ParseFactoryT0Reply(int slot, int subSlot, const std::string& reply, float& out);
