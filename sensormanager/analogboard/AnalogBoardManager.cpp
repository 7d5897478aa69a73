/*
 * Keeps the link to an analog measuring board: identifies it, polls its mV and temperature into a
 * cache, and passes configuration and calibration between callers and board. Initialize runs
 * BringUp on the caller's thread and starts the monitor only if that succeeds; the monitor uses
 * the same BringUp to recover a lost board. valuesLock guards the cached readings, while
 * storedMutex guards the texts, the configuration and the pH calibration. Setters send to the
 * board first and update the stored copy only after success. The factory calibration is read on
 * request and not stored.
 */
#include "analogboard/AnalogBoardManager.h"

#include "VEX_Comm/AdapterReset.h"
#include "VEX_HttpServer/TpnLogger.h"
#include "calculation/ValueCurrency.h"

#include <Poco/Clock.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr long kPollPeriodMs = 100;
constexpr std::size_t kSensorIdSerialLength = 10;

TpnLogger& log() { return TpnLogger::getInstance(); }

// The mode and attenuation values are cast to the protobuf enums without a range check, so callers
// must pass valid ones. A field added to AnalogMeasConfig has to be copied both here and in
// fromMessage, or it is lost on the way to the board or back.
TrmAnalogMeasConfig toMessage(const AnalogMeasConfig& config) {
    TrmAnalogMeasConfig message;
    message.set_mode_primary_meas(static_cast<TrmAnalogMeasMode>(config.mode_primary_meas));
    message.set_mode_temp(static_cast<TrmAnalogMeasMode>(config.mode_temp));
    message.set_mean_val_count(config.mean_val_count);
    message.set_manual_temp(config.manual_temp);
    message.set_attenuation(static_cast<TrmAttenuation>(config.attenuation));
    message.set_out_microa(config.out_microa);
    message.set_out_mv(config.out_mv);
    return message;
}

AnalogMeasConfig fromMessage(const TrmAnalogMeasConfig& message) {
    AnalogMeasConfig config;
    config.mode_primary_meas = message.mode_primary_meas();
    config.mode_temp = message.mode_temp();
    config.mean_val_count = message.mean_val_count();
    config.manual_temp = message.manual_temp();
    config.attenuation = message.attenuation();
    config.out_microa = message.out_microa();
    config.out_mv = message.out_mv();
    return config;
}

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Floats go out as the shortest decimal of their double value; a value that is not finite
// has no JSON number and is written as null.
void writeFloat(JsonWriter& writer, const char* name, float value) {
    writer.Key(name);
    if (std::isfinite(value))
        writer.Double(static_cast<double>(value));
    else
        writer.Null();
}

// Holds only a pointer to the name, which must outlive the write; the callers here pass string
// literals.
struct FloatMember {
    const char* name;
    float value;
};

// Members appear in the order of the list, so reordering a caller's list changes the document.
void writeObject(JsonWriter& writer, const char* name, std::initializer_list<FloatMember> members) {
    writer.Key(name);
    writer.StartObject();
    for (const auto& member : members) writeFloat(writer, member.name, member.value);
    writer.EndObject();
}

void writeCalibrationInfo(JsonWriter& writer, const char* name, const TrmAnalogSaveFactoryCal& info) {
    writer.Key(name);
    writer.StartObject();
    writer.Key("calib_channel");
    writer.String(AnalogMeasModeName(info.calib_channel()).c_str());
    writer.Key("date");
    writer.Uint64(info.date());
    writer.Key("user_id");
    writer.Uint(info.user_id());
    writer.EndObject();
}

// Draws on two records of the factory data: the mV, pH, PT1000 and NTC30 groups come from
// calib_data, the two kf groups from calib_data_kf. Each has its own calibration info at the end.
// The coefficients are floats widened to double, so a stored 0.1f is printed as
// 0.10000000149011612.
std::string factoryCalibrationDocument(const TrmAnalogGetFactoryCal& factory) {
    const TrmAnalogCalibData& data = factory.calib_data();
    const TrmAnalogCalibData_KF& kf = factory.calib_data_kf();
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("payloadType");
    writer.String("analogFactoryCalibration");
    writer.Key("payloadVersion");
    writer.String("0.1.0");
    writer.Key("payload");
    writer.StartObject();
    writeObject(writer, "mv_channel_data", {{"zero_shift", data.zero_shift_mv()}, {"gradient", data.gradient_mv()}});
    writeObject(writer, "ph_channel_data", {{"zero_shift", data.zero_shift_ph()}, {"gradient", data.gradient_ph()}});
    writeObject(writer, "pt1000_channel_data",
                {{"coeff_a", data.pt1000_a()}, {"coeff_b", data.pt1000_b()}, {"coeff_c", data.pt1000_c()}});
    writeObject(writer, "ntc30_channel_data",
                {{"R_0_offset", data.ntc30_rv_offset()},
                 {"R_open", data.ntc30_rv_open()},
                 {"R_internal", data.ntc30_r_internal()}});
    writeObject(writer, "kf_bivolt_channel_data",
                {{"offset_dac", kf.bivolt_offset_dac()},
                 {"gradient_dac", kf.bivolt_gradient_dac()},
                 {"offset_adc", kf.bivolt_offset_adc()},
                 {"gradient_adc", kf.bivolt_gradient_adc()}});
    writeObject(writer, "kf_biamp_channel_data",
                {{"offset_dac", kf.biamp_offset_dac()},
                 {"gradient_dac", kf.biamp_gradient_dac()},
                 {"offset_adc", kf.biamp_offset_adc()},
                 {"gradient_adc", kf.biamp_gradient_adc()}});
    writeCalibrationInfo(writer, "last_calibration_info", factory.last_calibration_info());
    writeCalibrationInfo(writer, "last_calibration_info_kf", factory.last_calibration_info_kf());
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

// The largest float has 39 digits before the point; with sign, point and six decimals that makes
// 47 characters, which fits the buffer.
std::string sixDecimals(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

}  // namespace

// The monitor thread uses the client, so it has to be joined before the client is closed.
// Exceptions are swallowed because one leaving a destructor would end the program.
AnalogBoardManager::~AnalogBoardManager() {
    try {
        StopMonitor();
    } catch (...) {
    }
    client.Close();
}

int AnalogBoardManager::Initialize(const std::string& path) {
    if (path.empty()) {
        log().error("Analog board: Board name is empty.");
        return -1;
    }
    // Kept in a member because Reconnect opens the same path again through BringUp.
    device = path;
    // If the first attempt fails, no monitor is started, so there are no retries in the
    // background; the caller has to call again.
    if (BringUp() != 0) return -1;
    StartMonitor();
    return 0;
}

// Runs on the caller's thread at start-up and on the monitor thread after a loss. The steps go
// from identity to configuration to calibration, and the first failure ends them with -1.
int AnalogBoardManager::BringUp() {
    if (client.Init(device) != 0) {
        log().error("Analog board: Failed to initialize analog board.");
        return -1;
    }
    const std::string version = client.GetSwVersionString();
    const std::string serial = client.GetSerialNumberString();
    // An empty text is taken as a failed read.
    if (version.empty() || serial.empty()) {
        log().error("Analog board: Failed to retrieve software version or serial number after initialization.");
        return -1;
    }
    {
        // The block releases the lock before the next exchange, so a slow board does not hold up
        // the getters. The texts are therefore already replaced even if a later step fails.
        std::lock_guard<std::mutex> lock(storedMutex);
        swVersion = version;
        serialNumber = serial;
    }
    log().information("Analog board initialized successfully. SW Version: " + version + ", Serial Number: " + serial);
    TrmAnalogMeasConfig config;
    if (client.GetAnalogMeasConfig(config) != 0) {
        log().error("Analog board: Failed to retrieve analog measurement configuration.");
        return -1;
    }
    // Only a board with neither mode set gets the defaults of pH and PT1000. If just one of them
    // is NO_MODE, the configuration is taken as it is.
    if (config.mode_primary_meas() == NO_MODE && config.mode_temp() == NO_MODE) {
        config.set_mode_primary_meas(pH_MODE);
        config.set_mode_temp(PT1000_MODE);
        client.SendAnalogMeasConfig(config);
    }
    TrmAnalogCalibData calibration;
    if (client.ReadPhSensorCalibration(calibration) != 0) {
        log().error("Analog board: Failed to read pH sensor calibration.");
        return -1;
    }
    // Configuration and calibration are stored together after both were read, so a failed attempt
    // to reconnect leaves the previous pair in place.
    std::lock_guard<std::mutex> lock(storedMutex);
    storedConfig.CopyFrom(config);
    storedCalibration.CopyFrom(calibration);
    return 0;
}

std::string AnalogBoardManager::GetSwVersionText() const {
    std::lock_guard<std::mutex> lock(storedMutex);
    return swVersion;
}

std::string AnalogBoardManager::GetSerialNumberText() const {
    std::lock_guard<std::mutex> lock(storedMutex);
    return serialNumber;
}

void AnalogBoardManager::StartMonitor() {
    if (running) return;
    running = true;
    // A monitor that ended by itself clears running but stays joinable, and assigning a new thread
    // over a joinable one ends the program.
    if (monitor.joinable()) monitor.join();
    // Clears a stop signal that the previous thread may not have consumed; the new loop would
    // otherwise leave at its first wait.
    stopEvent.reset();
    monitor = std::thread([this] { MonitorLoop(); });
    log().information("Analog board monitor thread started.");
}

void AnalogBoardManager::StopMonitor() {
    // The exchange lets only one caller take the stopping branch. Setting the event wakes the
    // thread from its poll pause or its back-off, so the join does not have to wait for these to
    // run out.
    if (running.exchange(false)) {
        stopEvent.set();
        if (monitor.joinable()) monitor.join();
        log().information("Analog board monitor thread stopped.");
        return;
    }
    // Reached when running was already false; a thread that ended on its own still has to be
    // joined.
    if (monitor.joinable()) monitor.join();
}

void AnalogBoardManager::MonitorLoop() {
    while (running) {
        const Poco::Clock start;
        // A failed poll alone does not count as a loss. While the client still reports a
        // connection, the loop just waits and polls again.
        if (!PollOnce() && !client.IsConnected()) {
            log().error("Analog board disconnected. Stopping monitor.");
            if (!Reconnect()) break;
            // Polls at once after a recovery, without the usual pause.
            continue;
        }
        // Poco::Clock counts microseconds. The pause fills up the period: a poll that took 30 ms
        // is followed by 70 ms, and one that took 130 ms by no pause, only a check for the stop
        // signal.
        const long usedMs = static_cast<long>(start.elapsed() / 1000);
        if (stopEvent.tryWait(usedMs < kPollPeriodMs ? kPollPeriodMs - usedMs : 0)) break;
    }
    running = false;
}

bool AnalogBoardManager::Reconnect() {
    // There is no limit on the attempts. The count starts at 1, so even the first attempt waits
    // for RetryDelay(1).
    for (int failures = 1;; ++failures) {
        // The same wait serves as back-off and as stop check: a set event ends it early, and
        // running covers a stop whose signal is already used up.
        if (stopEvent.tryWait(static_cast<long>(RetryDelay(failures).count())) || !running) return false;
        if (BringUp() == 0) {
            log().information("Analog board reconnected after " + std::to_string(failures) + " attempt(s).");
            return true;
        }
        // BringUp may fail after the board was opened, so the client is closed before the next
        // attempt opens it again.
        client.Close();
    }
}

bool AnalogBoardManager::PollOnce() {
    TrmGetMeasurementVals values;
    // Returns before taking the lock, so a failed poll keeps the last readings together with their
    // time.
    if (client.GetAnalogMeasValues(values) != 0) return false;
    Poco::ScopedWriteRWLock lock(valuesLock);
    cachedMv = values.mv();
    cachedTemperature = values.temp_c();
    cachedReadAtMs = korvane::calculation::monotonicNowMs();
    return true;
}

// Fills the outputs even when it returns false; they are then the last readings, or 0 before the
// first poll. All three are read under one lock and so belong to the same poll, and readAtMs lets
// the caller judge their age.
bool AnalogBoardManager::GetLastValues(double& mv, double& temperature, int64_t* readAtMs) {
    Poco::ScopedReadRWLock lock(valuesLock);
    mv = cachedMv;
    temperature = cachedTemperature;
    if (readAtMs) *readAtMs = cachedReadAtMs;
    return running && client.IsConnected();
}

bool AnalogBoardManager::IsConnected() { return client.IsConnected(); }

// Joins the device type, as at least four hex digits, and the first 10 characters of the serial
// number: "123456789012" contributes "1234567890". A shorter serial is used whole, and before a
// successful identification nothing follows the hyphen.
std::string AnalogBoardManager::GetSensorId() {
    char type[8];
    std::snprintf(type, sizeof type, "%04x", static_cast<unsigned>(DEVICETYPE_TITRATOR_ANALOG_BOARD));
    return std::string(type) + "-" + GetSerialNumberText().substr(0, kSensorIdSerialLength);
}

// Answers from the stored copy without asking the board, so it shows what was last read or
// successfully sent.
AnalogMeasConfig AnalogBoardManager::GetAnalogMeasConfig() {
    std::lock_guard<std::mutex> lock(storedMutex);
    return fromMessage(storedConfig);
}

int AnalogBoardManager::SetAnalogMeasConfig(const AnalogMeasConfig& config) {
    const TrmAnalogMeasConfig message = toMessage(config);
    if (client.SendAnalogMeasConfig(message) != 0) {
        log().error("AnalogBoardManager: Failed to send analog measurement configuration to analog board.");
        return -1;
    }
    // Taken only after the exchange. After a failed send the stored copy still describes the
    // configuration sent or read before.
    std::lock_guard<std::mutex> lock(storedMutex);
    storedConfig.CopyFrom(message);
    return 0;
}

int AnalogBoardManager::UpdatePhSensorCalibration(float slope, float offset) {
    // The board keeps one calibration record for all channels: the other channels keep the
    // coefficients it last reported.
    TrmAnalogCalibData calibration;
    {
        std::lock_guard<std::mutex> lock(storedMutex);
        calibration.CopyFrom(storedCalibration);
    }
    // The gradient goes to the board with the opposite sign: a slope of 59 is sent as -59. The
    // offset keeps its sign.
    calibration.set_gradient_ph(-slope);
    calibration.set_zero_shift_ph(offset);
    log().debug("AnalogBoardManager: Updating pH sensor calibration with gradient=" + sixDecimals(slope) +
                ", zero_shift=" + sixDecimals(offset));
    if (client.SendPhSensorCalibration(calibration) != 0) {
        log().error("AnalogBoardManager: Failed to send pH sensor calibration to analog board.");
        return -1;
    }
    std::lock_guard<std::mutex> lock(storedMutex);
    // The next update starts from this copy, so it has to match what the board was sent.
    storedCalibration.CopyFrom(calibration);
    return 0;
}

std::string AnalogBoardManager::GetFactoryCalibrationJson() {
    TrmAnalogGetFactoryCal factory;
    // A failed read gives an empty string, not an empty JSON object, so callers have to test for
    // it before parsing.
    if (client.GetFactoryCalibrationData(factory) != 0) return {};
    return factoryCalibrationDocument(factory);
}
