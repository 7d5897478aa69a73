#include "WireCli.h"

#include "BulpConfiguration.h"
#include "CommandTable.h"
#include "korvane_datastructures_common.pb.h"
#include "korvane_inter_lab_comm.pb.h"

#include <iostream>

namespace korvane::wirecli {

namespace {

constexpr int kExitFailure = 255;

void printRequestDebug(const CliOptions& options, const Bytes& request) {
    std::cout << "[DEBUG] via serial device " << options.devicePath << "\n";
    std::cout << "Command:  " << TrmCommand_Name(static_cast<TrmCommand>(options.command)) << " (" << std::hex
              << options.command << std::dec << ")\n";
    std::cout << "payload: ";
    for (const double value : options.payload) std::cout << value << " (" << value << "), ";
    std::cout << "\n[DEBUG] Encoded payload:" << std::endl;
    options.transport->printBytes(request);
    std::cout << "[DEBUG] Size of payload: " << request.size() << "\n"
              << "~~~~~~~~~~~~~~~~~~~ Send Message ~~~~~~~~~~~~~~~~~~~~" << std::endl;
}

int printRecord(const proto::korvane::ds::common::CmdExeStatus& record, int status) {
    std::cout << toJson(record) << std::endl;
    return status;
}

}  // namespace

int runWireCli(int argc, char** argv) {
    proto::korvane::ds::common::CmdExeStatus record;
    record.set_cmd_execution_status("SUCCESSFUL");
    record.set_cmd_result("PASSED");
    CliOptions options;
    if (!parseOptions(argc, argv, options)) return kExitFailure;
    if (options.devicePath.empty()) options.devicePath = kDefaultDevice;
    options.transport = std::make_unique<dozividadora::DozivIdaDora>(options.devicePath, options.debug);
    if (options.bulpConfigRequested) return applyBulpConfiguration(options) ? 0 : 1;

    const Bytes request = buildRequest(options);
    if (isRejection(request)) {
        record.set_cmd_execution_status("ERROR");
        return printRecord(record, kExitFailure);
    }
    if (options.debug) printRequestDebug(options, request);
    if (options.transport->sendMessage(static_cast<uint16_t>(options.command), request) != 0) {
        record.set_cmd_execution_status("ERROR");
        return printRecord(record, kExitFailure);
    }
    if (options.debug) std::cout << "~~~~~~~~~~~~~~~~~~ Receive Message ~~~~~~~~~~~~~~~~~~" << std::endl;
    uint16_t answerCode = 0;
    const Bytes answer = options.transport->receiveMessage(answerCode);
    const std::string name = TrmCommand_IsValid(answerCode) ? TrmCommand_Name(static_cast<TrmCommand>(answerCode)) : "";
    if (options.debug)
        std::cout << "[DEBUG] command: " << name << " (hex: " << std::hex << answerCode << ", dec: " << std::dec
                  << answerCode << ")" << std::endl;
    record.set_id(name);
    std::cout << decodeReply(answerCode, answer, record, options.debug) << std::endl;
    return 0;
}

}  // namespace korvane::wirecli
