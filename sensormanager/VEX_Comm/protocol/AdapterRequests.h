#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Request lines of the sensor-adapter protocol. Slots are 0..3 over both ports, sub-slots
// 0..3; both go on the wire as number + 1, the sub-slot only when it is not 0.

std::string BuildRequest(const std::string& code, int slot, int subSlot, const std::string& arguments);
// n bytes as 2n upper-case digits followed by the two digits of their CRC-8.
std::string EncodeBlock(const uint8_t* bytes, std::size_t n);
// 9 significant digits, general notation, classic locale.
std::string FormatFloatArgument(float value);

// Unaddressed requests.
extern const char* const kRequestAdapterVersion;   // "A.2001\r\n"
extern const char* const kRequestAdapterStart;     // "A.9201\r\n"
extern const char* const kRequestAliasWriteOpen;   // "A.1003\r\n"
extern const char* const kRequestAliasWriteClose;  // "A.1113\r\n"

std::string RequestIdentity(int slot, int subSlot);
std::string RequestMeasurement(int slot, int subSlot);
std::string RequestSensorName(int slot, int subSlot);
std::string RequestOriginalSensorName(int slot, int subSlot);
std::string RequestRestart(int slot, int subSlot);
std::string RequestSettings(int slot, int subSlot);
std::string RequestLyrT90(int slot, int subSlot);
std::string RequestTurbidityCalStart(int slot, int subSlot);
std::string RequestTurbidityCalQuality(int slot, int subSlot);
std::string RequestTurbidityCalCancel(int slot, int subSlot);
std::string RequestTurbidityCalFactoryReset(int slot, int subSlot);
std::string RequestStartScan(int slot, int subSlot);
std::string RequestStopScan(int slot, int subSlot);
std::string RequestCapInfo(int slot, int subSlot);
std::string RequestCapCoefficients(int slot, int subSlot);
std::string RequestFactoryT0(int slot, int subSlot);
std::string RequestCurrentPhase(int slot, int subSlot);
std::string RequestUncalibrate(int slot, int subSlot);
// index is 0-based; the adapter counts entries from 1.
std::string RequestScanEntry(int slot, int subSlot, int index);
std::string RequestConnectSelection(int slot, int subSlot, const std::vector<int>& selection);
std::string RequestKeyAcknowledge(int slot, int virtualIndex);
std::string RequestCalibrationEntry(int slot, int subSlot, int index);
std::string RequestReadEeprom(int slot, int subSlot, unsigned address, unsigned length);
std::string RequestWriteEeprom(int slot, int subSlot, unsigned address, const uint8_t* bytes, std::size_t n);
std::string RequestWriteSettings(int slot, int subSlot, const uint8_t* block, std::size_t n);
std::string RequestWriteCalibration(int slot, int subSlot, const uint8_t* block, std::size_t n);
std::string RequestSetLyrT90(int slot, int subSlot, float t90);
std::string RequestSetLyrSlope(int slot, int subSlot, float slope);
std::string RequestTurbidityCalPoint(int slot, int subSlot, int32_t point, float standard);
std::string RequestTurbidityCalComplete(int slot, int subSlot, int32_t completedSeconds);
std::string RequestWriteBaroPressure(int slot, int subSlot, float value);
std::string RequestWriteDoSat(int slot, int subSlot, float value);
std::string RequestWriteZeroPhase(int slot, int subSlot, float value);
std::string RequestWriteCapCoefficients(int slot, int subSlot, const std::string& coefficients);
std::string RequestSaveModelName(int slot, int subSlot, const std::string& model);
std::string RequestSetAlias(int slot, int subSlot, const std::string& alias);
std::string RequestRestoreModelName(int slot, int subSlot, const std::string& model);

// A request line as the adapter reads it: code, optional address and argument text.
struct ParsedRequest {
    std::string code;       // "A.9006"
    bool addressed = false;
    int slotNumber = 0;     // as written (1..4), 0 when absent
    int subSlotNumber = 1;  // as written, 1 when absent
    std::string arguments;  // text after the first ",", without CR LF
};
// False unless the line is "A." code, optional "#s[:u]", optional ",args", CR LF.
bool ParseRequestLine(const std::string& line, ParsedRequest& out);
