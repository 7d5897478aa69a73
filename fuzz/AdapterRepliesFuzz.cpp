// Reply lines of the sensor adapters and wireless centrals, as the serial line delivers them.
#include "AdapterReplies.h"
#include "FuzzInput.h"
#include "WirelessReplies.h"

// Feeds one reply text to parser after parser, with the same two slot numbers, and asserts nothing
// about what they answer. A finding is therefore a crash, an uncaught exception or whatever a
// sanitizer in the build reports. Two results are carried on: a parsed version goes to the
// acceptance check, and a parsed measurement's class and status go to the status check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    // Both numbers come from the selector's low four bits and lie in 0 to 3: selector 14 gives
    // slot 2 and subSlot 3. The high four bits change nothing.
    const int slot = input.selector & 3;
    const int subSlot = (input.selector >> 2) & 3;
    const std::string& reply = input.rest;

    AdapterVersion version;
    if (ParseAdapterVersion(reply, version)) IsAdapterVersionAccepted(version);
    IsCentralRestartAllowed(reply);
    IsAckReply(reply);
    IsAdapterBusyReply(reply);
    SensorIdentity identity;
    ParseIdentityReply(slot, subSlot, reply, identity);
    MeasurementReply measurement;
    if (ParseMeasurementReply(slot, subSlot, reply, measurement))
        IsStatusValid(measurement.deviceClass, measurement.status);
    SensorNameReply name;
    ParseSensorNameReply(slot, subSlot, reply, name);
    ParseOriginalSensorNameReply(slot, subSlot, reply, name);
    // Each class starts with an empty vector and a cleared flag, so nothing carries over from the
    // class before.
    for (int deviceClass : {1, 2, 3, 6, 7, 9, 15}) {
        std::vector<uint8_t> bytes;
        bool valid = false;
        ParseSettingsReply(slot, subSlot, reply, deviceClass, bytes, valid);
    }
    float value = 0;
    ParseLyrT90Reply(slot, subSlot, reply, value);
    ParseCurrentPhaseReply(slot, subSlot, reply, value);
    ParseFactoryT0Reply(slot, subSlot, reply, value);
    uint8_t block[25];
    ParseTurbidityCalStartReply(slot, subSlot, reply, block);
    ParseTurbidityCalQualityReply(slot, subSlot, reply, block);
    // Sizes must stay within the 192-byte buffer below; the largest here is 160.
    for (std::size_t recordSize : {160, 64, 52, 48, 36}) {
        uint8_t buffer[192];
        bool present = false;
        ParseCalibrationEntryReply(slot, subSlot, reply, buffer, recordSize, present);
    }
    std::vector<uint8_t> eeprom;
    ParseEepromReadReply(slot, subSlot, reply, eeprom);
    ParseEepromWriteReply(slot, subSlot, reply, 128);
    std::string cap, serial, coefficients;
    ParseCapInfoReply(slot, subSlot, reply, cap, serial);
    ParseCapCoefficientsReply(slot, subSlot, reply, coefficients);
    NormalizeCapCoefficients(reply, coefficients);

    ScanListEntry entry;
    bool end = false;
    ParseScanEntryReply(slot, subSlot, reply, entry, end);
    IsSelectionRejectedReply(slot, reply);
    CentralStatus status;
    ParseCentralStatusReply(slot, subSlot, reply, status);
    return 0;
}
