#include "analogboard/AnalogboardInterface.h"

#include "VEX_HttpServer/TpnLogger.h"
#include "korvane_inter_lab_comm.pb.h"

namespace {

const char* const kPrefix = "AnalogboardInterface: ";

TpnLogger& log() { return TpnLogger::getInstance(); }

std::string errorName(int error) { return TrmError_Name(static_cast<TrmError>(error)); }

DozivIdaDora::Bytes serialise(const google::protobuf::Message& message) {
    DozivIdaDora::Bytes bytes(message.ByteSizeLong());
    message.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

template <class Message>
bool parse(const DozivIdaDora::Bytes& payload, Message& message) {
    return message.ParseFromArray(payload.data(), static_cast<int>(payload.size()));
}

}  // namespace

AnalogboardInterface::~AnalogboardInterface() { Close(); }

int AnalogboardInterface::Init(const std::string& port) {
    std::lock_guard<std::mutex> lock(mutex);
    // The old port closes first: a serial port opens only once at a time.
    transport.reset();
    transport = std::make_unique<DozivIdaDora>(port, false);
    const uint32_t deviceType = transport->QueryDeviceType();
    const std::string name = TrmDeviceType_Name(static_cast<TrmDeviceType>(deviceType));
    if (deviceType == DEVICETYPE_TITRATOR_ANALOG_BOARD) {
        log().debug(std::string(kPrefix) + "Init successful: Detected device " + name + " (" +
                    std::to_string(deviceType) + ") on " + port);
        connected = true;
        return 0;
    }
    connected = false;
    if (deviceType != 0)
        log().debug(std::string(kPrefix) + "Wrong Trm device detected: " + name + " (" + std::to_string(deviceType) +
                    ") on " + port);
    else
        log().error(std::string(kPrefix) + "Init failed: No analog board detected on " + port);
    return -1;
}

int AnalogboardInterface::GetAnalogMeasValues(TrmGetMeasurementVals& values) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!connected) {
        log().warning(std::string(kPrefix) + "GetAnalogMeasValues called but analog board not connected.");
        return -1;
    }
    auto lost = [this](const char* why) {
        log().error(std::string(kPrefix) + "GetAnalogMeasValues: " + why + ", marking analog board as disconnected.");
        connected = false;
        return -1;
    };
    if (transport->SendCommand(ANALOG_GET_MEAS_VAL, korvane::intermodule::EmptyRequestPayload()) != 0)
        return lost("Communication failed");
    uint16_t command = 0;
    const auto payload = transport->ReceiveReply(command);
    if (payload.empty()) return lost("No response received");
    if (!parse(payload, values)) return lost("Failed to parse response");
    if (values.mode_primary_meas() == NO_MODE) {
        log().error(std::string(kPrefix) +
                    "Get Analog Meas Values failed: No valid primary measurement mode set in analog board.");
        return -1;
    }
    if (values.error() != NO_ERROR) {
        log().error(std::string(kPrefix) + "Get Analog Meas Values failed with error: " + errorName(values.error()));
        return -1;
    }
    return 0;
}

int AnalogboardInterface::GetAnalogMeasConfig(TrmAnalogMeasConfig& config) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!connected) {
        log().warning(std::string(kPrefix) + "Get Analog Meas Config called but analog board not connected.");
        return -1;
    }
    if (transport->SendCommand(ANALOG_GET_CONFIG, korvane::intermodule::EmptyRequestPayload()) != 0) return -1;
    uint16_t command = 0;
    const auto payload = transport->ReceiveReply(command);
    // A frame without payload is a configuration with every field 0; no frame at all (command 0)
    // is a lost reply, not a blank configuration.
    if (command == 0) {
        log().error(std::string(kPrefix) + "Get Analog Meas Config: No response received.");
        return -1;
    }
    TrmAnalogMeasConfig parsed;
    if (!parse(payload, parsed)) return -1;
    config.CopyFrom(parsed);
    log().debug(std::string(kPrefix) + "Get Analog Meas Config() successful");
    return 0;
}

// A setting counts as done only on a reply frame that arrived and reports no error.
int AnalogboardInterface::sendSetting(uint16_t command, const std::string& what, const google::protobuf::Message& message) {
    if (transport->SendCommand(command, serialise(message)) != 0) {
        if (command == ANALOG_SET_CONFIG)
            log().error(std::string(kPrefix) + "Failed to send measurement configuration to analog board.");
        return -1;
    }
    uint16_t replyCommand = 0;
    const auto payload = transport->ReceiveReply(replyCommand);
    TrmMessageReply reply;
    // An empty payload is a reply without error; no frame at all is no reply.
    if (replyCommand == 0) {
        log().error(std::string(kPrefix) + what + ": No reply received.");
        return -1;
    }
    if (!parse(payload, reply)) {
        if (command == ANALOG_SET_CONFIG)
            log().error(std::string(kPrefix) + "Failed to parse reply after sending measurement configuration.");
        return -1;
    }
    if (reply.error() != NO_ERROR) {
        log().error(std::string(kPrefix) + what + " failed with error: " + errorName(reply.error()));
        return -1;
    }
    return 0;
}

int AnalogboardInterface::SendAnalogMeasConfig(const TrmAnalogMeasConfig& config) {
    std::lock_guard<std::mutex> lock(mutex);
    log().debug(std::string(kPrefix) + "Send Analog Meas Config called");
    if (!connected) {
        log().warning(std::string(kPrefix) + "Send Analog Meas Config called but analog board not connected.");
        return -1;
    }
    return sendSetting(ANALOG_SET_CONFIG, "Send Analog Meas Config", config);
}

int AnalogboardInterface::SendPhSensorCalibration(const TrmAnalogCalibData& calibration) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!connected) {
        log().warning(std::string(kPrefix) + "Send Ph Sensor Calibration called but analog board not connected.");
        return -1;
    }
    if (sendSetting(ANALOG_SET_PH_SENSOR_CAL, "Send Ph Sensor Calibration", calibration) != 0) return -1;
    log().debug(std::string(kPrefix) + "Send Ph Sensor Calibration successful.");
    return 0;
}

template <class Message>
int AnalogboardInterface::readChecked(uint16_t command, const char* operation, const char* logName, Message& out) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!connected) {
        log().warning(std::string(kPrefix) + logName + " called but analog board not connected.");
        return -1;
    }
    if (transport->SendCommand(command, korvane::intermodule::EmptyRequestPayload()) != 0) {
        log().error(std::string(kPrefix) + operation + ": Communication failed, marking analog board as disconnected.");
        connected = false;
        return -1;
    }
    uint16_t replyCommand = 0;
    const auto payload = transport->ReceiveReply(replyCommand);
    if (replyCommand != command) {
        log().error(std::string(kPrefix) + logName + ": Received message with unexpected command: " +
                    std::to_string(replyCommand));
        return -1;
    }
    Message parsed;
    if (!parse(payload, parsed)) return -1;
    out.CopyFrom(parsed);
    log().debug(std::string(kPrefix) + logName + "() successful");
    return 0;
}

int AnalogboardInterface::ReadPhSensorCalibration(TrmAnalogCalibData& calibration) {
    return readChecked(ANALOG_GET_PH_SENSOR_CAL, "ReadPhSensorCalibration", "Get pH Sensor Calibration Data", calibration);
}

int AnalogboardInterface::GetFactoryCalibrationData(TrmAnalogGetFactoryCal& calibration) {
    return readChecked(ANALOG_GET_FACTORY_CAL, "GetFactoryCalibrationData", "Get Factory Calibration Data", calibration);
}

std::string AnalogboardInterface::GetSwVersionString() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!connected) return {};
    TrmSoftwareVersion version;
    if (transport->QuerySwVersion(version) != 0) {
        log().warning(std::string(kPrefix) + "GetSwVersionString: Failed to get software version from ZOZ device.");
        connected = false;
        return {};
    }
    return std::to_string(version.version_major()) + "." + std::to_string(version.version_minor()) + "." +
           std::to_string(version.version_patch());
}

std::string AnalogboardInterface::GetSerialNumberString() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!connected) return {};
    TrmSerialNumber serialNumber;
    if (transport->QuerySerialNumber(serialNumber) != 0) {
        log().warning(std::string(kPrefix) + "GetSerialNumberString: Failed to get serial number from ZOZ device.");
        connected = false;
        return {};
    }
    return std::to_string(serialNumber.sn_first_part()) + std::to_string(serialNumber.sn_second_part());
}

void AnalogboardInterface::Close() {
    std::lock_guard<std::mutex> lock(mutex);
    transport.reset();
}
