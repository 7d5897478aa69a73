#include "MyApplication.h"

#include "BoardAccess.h"
#include "BoardExchanges.h"
#include "BootloaderLink.h"
#include "FirmwareManifestText.h"
#include "FirmwareVersion.h"
#include "UpdateFile.h"
#include "WaitUntil.h"
#include "korvane_inter_lab_comm.pb.h"

#include <QCommandLineParser>
#include <QDir>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

constexpr int kFailure = 255;
constexpr int kBootloaderWaitMs = 65000;
constexpr int kValidateWaitMs = 30000;

const std::vector<std::pair<std::string, int32_t>>& deviceTypes() {
    static const std::vector<std::pair<std::string, int32_t>> table = {{"VEX", DEVICETYPE_VEX}, {"BULP", DEVICETYPE_BULP}};
    return table;
}

int32_t deviceTypeOf(const std::string& name) {
    for (const auto& [entry, type] : deviceTypes())
        if (entry == name) return type;
    return 0;
}

std::string targetHelp() {
    std::string names;
    for (const auto& entry : deviceTypes()) names += (names.empty() ? "" : ", ") + entry.first;
    return "Select target to update (" + names + ")";
}

void printProgress(unsigned percent) { std::cout << "\rProgress " << percent << "%" << std::flush; }

}  // namespace

MyApplication::MyApplication(int& argc, char** argv) : QCoreApplication(argc, argv) {}

int MyApplication::checkBootloader() {
    if (!BTL_openPort(port, kBootloaderBaud)) {
        std::cerr << "Unable to open com " << port << std::endl;
        return -1;
    }
    UpdateFile file;
    if (file.readInfo()) std::cout << "Bootloader is active." << std::endl << file.infoText() << std::flush;
    else std::cout << "Bootloader is not active!" << std::endl;
    BTL_closePort();
    return 1;
}

uint64_t MyApplication::readFwVersion() { return readFirmwareVersion(deviceType, port); }

int MyApplication::checkManifest(const std::string& path) {
    configPath = path;
    std::cout << "Config file: " << path << std::endl;
    currentVersion = readFwVersion();
    if (currentVersion == kNoVersion) {
        std::cerr << "Unable to read current firmware version!" << std::endl;
        return -1;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    FirmwareManifest manifest;
    std::string error;
    if (!parseFirmwareManifest(text.str(), manifest, error)) {
        std::cerr << "Failed to parse JSON: " << error << std::endl;
        return -1;
    }
    std::cout << "Contents of FirmwareManifest:\n\tTarget board: " << manifest.target_board()
              << "\n\tFirmware file: " << manifest.fw_file_name() << "\n\tVersion: " << manifest.fw_version()
              << "\n\tHash: " << manifest.hash() << "\n\tComments: " << manifest.comments() << std::endl;
    try {
        const uint64_t wanted = parseVersion(manifest.fw_version());
        if (updateFile.empty()) {
            std::cout << "No update file (srec) provided!" << std::endl;
            return -1;
        }
        const auto found = versionInSRecordFile(updateFile);
        if (!found) {
            std::cerr << "No version-number found in update-file (srec)!" << std::endl;
            return -1;
        }
        std::cout << "Extracted version: " << *found << std::endl;
        const uint64_t inFile = parseVersion(*found);
        if (inFile != wanted) {
            std::cout << "Fw-version in update-file (" << formatVersion(inFile) << ") does not suite version from config ("
                      << formatVersion(wanted) << ")" << std::endl;
            return -1;
        }
        if (currentVersion == wanted) {
            std::cout << "No update necessary (Firmware " << formatVersion(currentVersion) << ")." << std::endl;
            return 1;
        }
        std::cout << (currentVersion < wanted ? "Upgrading" : "Downgrading") << " Firmware from "
                  << formatVersion(currentVersion) << " to " << formatVersion(inFile) << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return -1;
    }
}

int MyApplication::preprocess() {
    QCommandLineParser parser;
    parser.setApplicationDescription("STM32 Updater");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption validate({"s", "validate"}, "Skips programming, only validation (dev-feature)");
    const QCommandLineOption portOption({"p", "port"}, "Set port/hub of VUSB", "port:hub");
    const QCommandLineOption config({"c", "config"},
                                    "Use config for check if current FW-Version is the desired one. If not, load "
                                    "FW-version of config.",
                                    "config-path");
    const QCommandLineOption target({"t", "target"}, QString::fromStdString(targetHelp()), "target to update");
    const QCommandLineOption listPorts("listPorts", "List all available ports");
    const QCommandLineOption checkBtl("checkBtl", "Check if Bootloader is active");
    const QCommandLineOption getFwVersion("getFwVersion", "Read current firmware version of device");
    const QCommandLineOption logdir("logdir", "Set path for log file directory", "directory");
    const QCommandLineOption sendCmdVex("sendCmdVEX", "Send command to the VEX-board.", "command");
    parser.addOptions({validate, portOption, config, target, listPorts, checkBtl, getFwVersion, logdir, sendCmdVex});
    parser.addPositionalArgument("file", "Update file");
    if (!parser.parse(arguments())) {
        std::cerr << parser.errorText().toStdString() << std::endl;
        return -1;
    }
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();
    if (!parser.positionalArguments().isEmpty()) updateFile = parser.positionalArguments().first().toStdString();
    if (parser.isSet(listPorts)) {
        listSerialPorts(std::cout);
        return 1;
    }
    if (parser.isSet(portOption)) port = parser.value(portOption).toStdString();
    if (parser.isSet(checkBtl)) return checkBootloader();
    logDirectory = (parser.isSet(logdir) ? parser.value(logdir) : QDir::currentPath()).toStdString();
    deviceType = parser.isSet(target) ? deviceTypeOf(parser.value(target).toStdString()) : DEVICETYPE_VEX;
    if (parser.isSet(getFwVersion)) {
        const uint64_t running = readFwVersion();
        // A power board that gives no version has none to report.
        if (running == kNoVersion || (deviceType == DEVICETYPE_BULP && running == 0)) {
            std::cerr << "Unable to read current firmware version!" << std::endl;
            return -1;
        }
        return 1;
    }
    if (parser.isSet(sendCmdVex)) return sendCommandVex(port, parser.value(sendCmdVex).toStdString()) ? 1 : -1;
    if (parser.isSet(config)) {
        const int result = checkManifest(parser.value(config).toStdString());
        if (result != 0) return result;
    }
    validateOnly = parser.isSet(validate);
    return 0;
}

int MyApplication::fail(bool closePort) {
    if (closePort) BTL_closePort();
    std::cerr << "Update process failed!" << std::endl;
    return kFailure;
}

bool MyApplication::enterBootloader(UpdateFile& file) {
    BTL_closePort();
    bool started;
    if (deviceType == DEVICETYPE_VEX) {
        std::cout << "Starting BTL from " << port << " via A.-commands." << std::endl;
        started = enterBootloaderVex(port);
    } else {
        std::cout << "Starting BTL from " << port << " via DozivIdaDora." << std::endl;
        const bool checkReply = currentVersion >= makeVersion(1, 0, 0);
        if (!checkReply) std::cout << "Skipping reply check for BTL start." << std::endl;
        started = korvane::dozividadora::startBoardBootloader(port, checkReply);
    }
    if (!started) {
        std::cerr << "Unable to to start BTL on " << port << std::endl;
        return false;
    }
    std::cout << "BTL started" << std::endl;
    sleepMs(1000);
    int polls = 0;
    const bool found = waitUntil([&] { return waitForBootloader(deviceType, port, file, polls); }, kBootloaderWaitMs);
    std::cout << std::endl;
    if (!found) {
        std::cerr << "Waiting for BTL timeout" << std::endl;
        return false;
    }
    std::cout << "BTL found on " << port << std::endl;
    return true;
}

int MyApplication::startUpdateProcess() {
    std::cout << std::endl;
    if (deviceType == 0) {
        std::cerr << "Devicetype unknown!" << std::endl;
        return fail();
    }
    std::cout << "Device type (ID) to update: " << deviceType << "\nWorking dir is " << QDir::currentPath().toStdString()
              << "\nLog is stored under " << logDirectory << std::endl;
    UpdateFile file;
    if (!file.open(updateFile)) {
        std::cerr << "Invalid UpdateFile: " << updateFile << std::endl;
        return fail();
    }
    std::cout << "Update file: " << updateFile << std::endl;
    if (port.empty()) port = deviceType == DEVICETYPE_VEX ? findPortByProductId() : kBulpPort;
    if (!BTL_openPort(port, kBootloaderBaud)) {
        std::cerr << "Unable to open com " << port << std::endl;
        return fail();
    }
    if (!file.readInfo() && !enterBootloader(file)) return fail();
    std::cout << file.infoText() << std::flush;
    if (!file.fitsDevice()) {
        std::cerr << "Invalid UpdateFile or File does not fit to device" << updateFile << std::endl;
        return fail(true);
    }
    if (!validateOnly) {
        std::cout << "Clear device programmable flash" << std::endl;
        if (!BTL_clearFlash()) {
            std::cerr << "Clear command failed" << std::endl;
            return fail(true);
        }
        sleepMs(1000);
        std::cout << "Programming flash with " << updateFile << std::endl;
        if (!file.program(printProgress)) {
            std::cout << std::endl;
            std::cerr << "Programing failed" << std::endl;
            return fail(true);
        }
        std::cout << std::endl;
        sleepMs(500);
    }
    std::cout << "Validating programmed data" << std::endl;
    int attempt = 0;
    const bool valid = waitUntil(
        [&] {
            const bool passed = file.validate(printProgress);
            std::cout << std::endl
                      << "Validate attempt " << ++attempt << (passed ? " succesful" : " failed") << std::endl;
            return passed;
        },
        kValidateWaitMs);
    std::cout << std::endl;
    if (!valid) {
        std::cerr << "Validating failed" << std::endl;
        return fail(true);
    }
    std::cout << "Starting app" << std::endl;
    BTL_startApp();
    BTL_closePort();
    return 0;
}
