#include "CommandHelpTexts.h"

namespace korvane::tools::prod {

namespace {

constexpr std::size_t kUsageWidth = 47;

// A further line of a description with its own indentation.
struct Line {
    Line(const char* text) : text(text) {}  // NOLINT: plain lines take the usual indentation
    Line(std::size_t indent, const char* text) : indent(indent), text(text) {}
    std::size_t indent = kUsageWidth;
    std::string text;
};

std::string pad(const std::string& usage, std::size_t width) {
    return usage + std::string(usage.size() < width ? width - usage.size() : 0, ' ');
}

CommandHelp help(const std::string& name, const std::string& usage, const std::string& first,
                 const std::vector<Line>& more = {}, std::size_t width = kUsageWidth) {
    std::string text = pad(usage, width) + first;
    for (const Line& line : more) text += "\n" + std::string(line.indent, ' ') + line.text;
    return CommandHelp{name, text};
}

std::vector<CommandHelp> build() {
    std::vector<CommandHelp> rows = {
        help("GET_SERIAL_NUMBER", "GET_SERIAL_NUMBER", "Returns the device's serial number (if set)."),
        help("SET_SERIAL_NUMBER", "SET_SERIAL_NUMBER <serial_number>",
             "Set the device's serial number (letters and digits, 1-64); re-derives the stored hostname unless it is manual."),
        help("GET_CRYPTO_ID", "GET_CRYPTO_ID", "Returns the crypto ID of the device. ",
             {"The crypto ID is a unique identifier for the device.",
              "This unique identifier is generated when SET_SERIAL_NUMBER is executed,",
              "so may not be available until then."}),
        help("GET_BRAND", "GET_BRAND", "Returns the device's brand (if set)."),
        help("SET_BRAND", "SET_BRAND <brand|\"\">",
             "Set the device's brand (spaces become '-'; , ; # = \" \\ / | not allowed); \"\" clears it."),
        help("GET_PRODUCT_NAME", "GET_PRODUCT_NAME", "Returns the device product name."),
        help("SET_PRODUCT_NAME", "SET_PRODUCT_NAME <name|\"\">",
             "Sets the device product name (feeds the USB product string and the",
             {"hostname; spaces become '-'); \"\" clears it. Updates the device name",
              "and re-derives the stored hostname unless it is manual."}),
        help("GET_MODEL", "GET_MODEL", "Returns the device model."),
        help("SET_MODEL", "SET_MODEL <model|\"\">",
             "Sets the device model (spaces become '-'); \"\" clears it. Updates the",
             {"device name (product name + model, e.g. \"Velantor Bench 2\")."}),
        help("GET_USB_PID", "GET_USB_PID", "Returns the device USB product ID (idProduct)."),
        help("SET_USB_PID", "SET_USB_PID <0x....>",
             "Sets the USB product ID (0x-prefixed hex, 0x0000-0xFFFF; stored",
             {"canonically as 0x + 4 uppercase hex digits, e.g. 0xce -> 0x00CE)."}),
        help("GET_HOSTNAME", "GET_HOSTNAME", "Returns the stored hostname (applied at the next boot), else the",
             {"running hostname (the device is reachable as <hostname>.local where",
              "mDNS discovery is enabled; the TLS cert SAN carries the same name)."}),
        help("SET_HOSTNAME", "SET_HOSTNAME <label|\"\">",
             "Sets a manual hostname that identity changes keep; \"\" returns to",
             {"the derived kvn-<product>-<serial>. Must be a canonical DNS label:",
              "a-z 0-9 and '-' only, max 63 chars, no leading/trailing/consecutive",
              "hyphens. Applies at the next boot (the HTTPS certificate follows)."},
             45),
        help("GET_DEVICE_TYPE", "GET_DEVICE_TYPE", "Returns the device type."),
        help("SET_DEVICE_TYPE", "SET_DEVICE_TYPE <device_type|\"\">",
             "Sets the device type and, from the product catalogue, its product name and",
             {"model (unknown types keep both); \"\" clears it. Updates the device",
              "name and re-derives the stored hostname unless it is manual."}),
        help("SET_DEVICE_INFO", "SET_DEVICE_INFO <key> <value>",
             "Sets a CUSTOM device-info entry (create or overwrite). Reserved",
             {"platform keys are rejected (use their dedicated SET_* commands).",
              "Key: [a-z][a-z0-9_]* (max 64). Value: one non-empty token."}),
        help("GET_DEVICE_INFO", "GET_DEVICE_INFO [key]",
             "Returns the device-info value for <key> (custom or platform key),",
             {"or ALL entries as sorted key=value lines when no key is given."}),
        help("GET_PRODPACK_INFO", "GET_PRODPACK_INFO <key>",
             "Returns the string value of <key> in the registered prodpack's",
             {"manifest (e.g. Name, Version, CodeName, ReleaseDate)."}),
        help("GET_PRODUCTION_DATE", "GET_PRODUCTION_DATE", "Returns the device's production date (if previously set)."),
        help("SET_PRODUCTION_DATE", "SET_PRODUCTION_DATE <date>",
             "Sets the device's production date (format: YYYY-MM-DD HH:MM:SS). ",
             {{48, "Also updates the system time."}}),
        help("FINALIZE_ENDTEST", "FINALIZE_ENDTEST", "Finalizes the endtest process. ",
             {"This command should be executed after all endtest commands have been executed.\n"}),
        help("GET_TEMPERATURE_PCB", "GET_TEMPERATURE_PCB",
             "Returns the current temperature of the PCB (unit: Celsius)."),
        help("GET_TEMPERATURE_CPU", "GET_TEMPERATURE_CPU",
             "Returns the current temperature of the CPU (unit: Celsius)."),
        help("GET_PRESSURE", "GET_PRESSURE", "Returns the current pressure value from the sensor (unit: mbar)."),
        help("DEVICE_REBOOT", "DEVICE_REBOOT", "Reboot the device."),
        help("CONTROL_SENSORMANAGER", "CONTROL_SENSORMANAGER <START|STOP>",
             "Starts or stops the korvane-probelinkd service.",
             {"STOP frees the VEX serial ports for GET_FW_VERSION VEX1/VEX2."}),
        help("GET_PRODUCTION_DATA", "GET_PRODUCTION_DATA <BULP/VEX[1-2]/MAINBOARD>",
             "Returns the production data of the device. (NOTE: Dummy Implementation; Returns Hardcoded data )"),
        help("GET_IMAGE_VERSION", "GET_IMAGE_VERSION", "Returns the Product Image version."),
        help("GET_FW_VERSION", "GET_FW_VERSION <BULP|VEX1|VEX2>",
             "Returns the microcontroller firmware version of the named board.",
             {"NOTE: VEX1/VEX2 require korvane-probelinkd to be stopped first",
              "(it holds the VEX serial ports while running). BULP is unaffected."}),
        help("UPGRADE_FW", "UPGRADE_FW <BULP|VEX|VEX1|VEX2>",
             "Updates the microcontroller firmware of the named board (version-gated).",
             {"VEX/VEX1/VEX2 require korvane-probelinkd to be stopped first",
              "(it holds the VEX serial ports while running). BULP is unaffected."}),
        help("GENERATE_OTP", "GENERATE_OTP <serial> <challenge>",
             "Returns the OTP for the given device serial and challenge code:",
             {"12 hex digits (factory reset, support login) or the service-mode",
              "reference code SM-XXXX-XXXX-XXXX."}),
        help("RESET_DB", "RESET_DB", "Resets the device database to a clean, freshly-initialized state.",
             {"Takes no arguments. Destructive: wipes the current database."}),
        help("HARD_RESET", "HARD_RESET", "Factory reset: wipes the data partition (incl. database and MTP",
             {"storage), the device identity and the provisioning flags. Takes no",
              "arguments. Destructive. Does not re-init the database and does not",
              "reboot; run DEVICE_REBOOT afterwards."}),
        help("SET_POWER_LOW", "SET_POWER_LOW",
             "Sets the device to low power mode by stopping all non-critical processes/services."),
        help("SET_POWER_HIGH", "SET_POWER_HIGH", "Sets the device to high power mode by stressing CPU and GPU.",
             {"Optional argument: <timeout_sec> (default: no timeout, runs until stopped manually)."}),
        help("SET_POWER_NORMAL", "SET_POWER_NORMAL",
             "Sets the device to normal power mode by stopping all non-critical processes/services."),
        help("USB_PORT_TEST", "USB_PORT_TEST <port_number>",
             "Checks if a USB storage device is connected on the specified port.", {"Supported ports: A1, A2."}),
        help("VEX_PORT_TEST", "VEX_PORT_TEST <channel_name/channel_number>",
             "Checks if a sensor is connected to the device on the specified channel. ",
             {"Supported channel names: A, B, C, D (or 1, 2, 3, 4).",
              "Returns PASSED if the sensor is connected, FAILED otherwise. ",
              "NOTE: ",
              {53, "- It may take approximately 5 seconds after physically attaching the sensor"},
              {55, "before the connection is detected."},
              {53, "- Connectivity is verified via the Sensor Manager REST API."}}),
        help("SET_TOUCHTEST", "SET_TOUCHTEST", "Starts the touch screen functionality test GUI application."),
        help("SET_SOUNDTEST", "SET_SOUNDTEST", "Starts the sound test GUI application."),
        help("DISPLAY_PIXEL_TEST", "DISPLAY_PIXEL_TEST", "Starts the display pixel test."),
        help("GET_ACCELEROMETER_SENSOR_DATA", "GET_ACCELEROMETER_SENSOR_DATA [roll/pitch]",
             "Returns accelerometer sensor data. ",
             {"Optional argument: [roll/pitch] to return only roll or pitch data.",
              "If no argument is provided, returns x,y,z,roll and pitch."}),
        help("GET_POWER_CONSUMPTION", "GET_POWER_CONSUMPTION [num_samples]",
             "Returns current power consumption. (source BULP) ",
             {"Optional argument: [num_samples] specifies how many samples to take (default: 10).",
              "Collects 'num_samples', removes lowest/highest 20% as outliers,",
              "averages the remaining 60% if at least 5 valid samples collected.",
              "'num_samples' must be between 1 and 1000."}),
        help("GET_IMAGE_VERSION_ACTIVE", "GET_IMAGE_VERSION_ACTIVE",
             "Returns the image version of the currently running (active) rootfs."),
        help("GET_IMAGE_VERSION_INACTIVE", "GET_IMAGE_VERSION_INACTIVE",
             "Returns the image version of the inactive (other) A/B rootfs."),
        CommandHelp{"GET_IMAGE_VERSION_NATIVE", ""},
        help("GET_CLI_VERSION", "GET_CLI_VERSION", "Returns this binary's version, as <major>.<minor>.<patch>."),
    };
    return rows;
}

}  // namespace

const std::vector<CommandHelp>& CommandHelpTexts() {
    static const std::vector<CommandHelp> rows = build();
    return rows;
}

}  // namespace korvane::tools::prod
