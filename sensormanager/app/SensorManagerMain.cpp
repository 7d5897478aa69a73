/*
 * Runs the service from its options to its exit code. Help, version and port listing return before
 * the logger exists; after that the analog board, the adapter ports, the sensor store and
 * calibrations and finally the web server are brought up in turn. The main thread then waits for
 * termination and takes everything down through stopAll, which also serves a failed server start.
 */
#include "app/SensorManagerMain.h"

#include "VEX_Comm/AdapterReset.h"
#include "VEX_Comm/PortDiscovery.h"
#include "VEX_Comm/SimpleSerial.h"
#include "VEX_Comm/TerminationState.h"
#include "VEX_Comm/VEX_Comm.h"
#include "VEX_Comm/VersionInfo.h"
#include "VEX_HttpServer/TpnLogger.h"
#include "VEX_HttpServer/WebServer.h"
#include "analogboard/AnalogBoardManager.h"
#include "calibration/SensorCalibrationAccess.h"
#include "calibration/TurbidityCalibration.h"
#include "app/CommandLine.h"
#include "environment/EnvironmentManager.h"
#include "sensors/SensorModelSetup.h"
#include "store/SensorDataDirectory.h"
#include "utils/TargetHardware.h"

#include <QDir>
#include <QTextStream>

#include <iostream>
#include <vector>

namespace {

const char* const kProgramName = "korvane-probelinkd";

void printHelp() {
    std::cout << kProgramName << " [options]\n"
              << "Options:\n"
              << "  -h, --help                  Show this help message\n"
              << "  -v, --version               Show version\n"
              << "  -lp, --listPorts            List available COM ports\n"
              << "  --uartA, --vexA <port>      Set UART A port or AutoSelect\n"
              << "  --uartB, --vexB <port>      Set UART B port or AutoSelect\n"
              << "  --logdir <dir>              Set log directory\n"
              << "  -r, --reset                 Reset VEX adapters\n"
              << "  -a, --analogboard <dev>     Set analog board device\n"
              << "  --daemon                    (Not supported)\n";
}

// On a development machine the adapters are the simulator's pseudo-terminals, which carry
// no USB identifiers: there every device behind the by-path links counts as an adapter.
void useSimulatedUsbIdentifiers() {
    if (korvane::utils::isTargetHardware()) return;
    SetUsbIdentifierLookup([](const std::string&) {
        UsbIdentifiers ids;
        ids.product = kAdapterProductId;
        return ids;
    });
}

// Only the literal word AutoSelect starts a search. Other values, the empty one included, pass
// through unchanged.
std::string autoSelect(const std::string& device, int index, const char* uart) {
    if (device != "AutoSelect") return device;
    const std::string chosen = AutoSelectPort(index);
    TpnLogger::getInstance().information("Auto selected " + chosen + " for " + uart);
    return chosen;
}

// Shut-down in the reverse order of the start; the live turbidity calibration goes first,
// so that nothing drives a sensor through it while the ports are taken down.
void stopAll(const std::vector<int>& ports) {
    auto& log = TpnLogger::getInstance();
    setTurbidityCalibration(nullptr);
    VEX_DeinitAll();
    StopAirPressureSensorPolling();
    for (int port : ports) CloseAdapterPort(port);
    log.information("Stopping server ...");
    StopWebServer();
    log.information("Server stopped");
    uninstallCalibrations();
    // The log closes after the other steps because they still write to it.
    log.Shutdown();
    std::cout << "Done" << std::endl;
}

}  // namespace

int RunSensorManager(int argc, const char* const* argv) {
    TerminationState& termination = GetTerminationState();
    const OptionMap options = ParseCommandLine(argc, argv);
    if (HasOption(options, "h", "help")) {
        printHelp();
        return 0;
    }
    // The version can be combined with the port listing, which is why its return comes only after
    // that option: -v -lp prints both, -v alone stops below.
    const bool version = HasOption(options, "v", "version");
    if (version) std::cout << kProgramName << " version " << FullVersionString() << "\n";
    if (HasOption(options, "lp", "listPorts")) {
        QTextStream out(stdout);
        ListSerialPorts(out);
        return 0;
    }
    if (version) return 0;

    const bool reset = HasOption(options, "r", "reset");
    std::string logDir = OptionValue(options, "logdir");
    // Covers a missing --logdir as well as one given without a value.
    if (logDir.empty()) logDir = QDir::currentPath().toStdString();
    std::string deviceA = OptionValue(options, "uartA", "vexA");
    std::string deviceB = OptionValue(options, "uartB", "vexB");

    auto& log = TpnLogger::getInstance();
    log.InitializeLogger(kProgramName, logDir, true);
    std::cout << "Log dir: " << logDir << std::endl;
    log.information(std::string(kProgramName) + " " + FullVersionString());
    log.information(argv[0]);
    useSimulatedUsbIdentifiers();

    if (HasOption(options, "a", "analogboard")) {
        const std::string device = OptionValue(options, "a", "analogboard");
        // On failure the board is deleted here and the start is given up. On success the pointer
        // goes to SetAnalogBoard and this function does not delete it.
        auto* board = new AnalogBoardManager;
        if (board->Init(device) != 0) {
            log.error("Failed to setup analog board: " + device);
            delete board;
            log.Shutdown();
            return 1;
        }
        SetAnalogBoard(board);
    }
    // A reset is a run of its own: it ends before ports are opened or the server is started.
    if (reset) {
        // Success means at least one adapter came back after its power cycle.
        const int found = ResetAllAdapters();
        log.Shutdown();
        return found > 0 ? 0 : 1;
    }
    // The hub positions are searched only when neither port was given. With just --uartA, port B
    // stays empty and the service runs on one adapter.
    if (deviceA.empty() && deviceB.empty()) {
        ResetAllAdapters();
        deviceA = FindPortByHubPort(3);
        deviceB = FindPortByHubPort(4);
    }
    deviceA = autoSelect(deviceA, 0, "uartA");
    deviceB = autoSelect(deviceB, 1, "uartB");
    // Compared after the automatic selection, so that a chosen port matching the other one is
    // caught as well. Two empty names pass, as that case is handled further down.
    if (!deviceA.empty() && deviceA == deviceB) {
        log.error("Please specify different VEX Ports!");
        log.Shutdown();
        return 1;
    }
    // Holds port indices, not a count: A is 0 and B is 1 even when the other is absent. With only
    // --uartB the list is {1} and the log speaks of VEX-Adapter 2.
    std::vector<int> ports;
    if (!deviceA.empty()) {
        ports.push_back(0);
        SetPortName(0, deviceA);
    }
    if (!deviceB.empty()) {
        ports.push_back(1);
        SetPortName(1, deviceB);
    }
    if (ports.size() == 1) log.error("Only one VEX Port!");
    // Having no port is logged but does not end the start: the adapters are reset and the server
    // still comes up, with an empty port list.
    if (ports.empty()) {
        log.error("Please specify at least one VEX Port!");
        ResetAllAdapters();
    }
    for (int port : ports) {
        OpenAdapterPort(port, 38400);
        log.information("VEX-Adapter " + std::to_string(port + 1) + " on: " + GetPortName(port));
    }
    StartAirPressureSensorPolling();
    sensorstore::prepareSensorManagerDataDirectory();
    for (const auto& result : VEX_Init(ports)) result.ReportFirmwareCheck();
    installSensorStoreAndCalibrations();
    InstallSensorModel();
    log.information("Starting server ...");
    // The server starts last, so HTTP requests are not served before the ports, the sensor store
    // and the calibrations are set up.
    if (!StartWebServer()) {
        // Without its HTTP API the service is of no use to anyone: the start fails.
        log.critical("Failed to start server: " + WebServerThread::StartFailure());
        stopAll(ports);
        return 1;
    }
    log.information("Server started");

    WaitForTermination(termination);
    std::cout << "\nTermination request" << std::endl;
    log.information("Termination requesr");
    stopAll(ports);
    return 0;
}
