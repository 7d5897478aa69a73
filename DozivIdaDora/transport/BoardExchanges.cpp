/*
 * Performs single request and answer exchanges with the board, each on a transport opened just for
 * that call. Failures come back as false or 0, not as a message.
 */
#include "BoardExchanges.h"

#include "DozivIdaDora.h"
#include "MessageBytes.h"
#include "korvane_inter_lab_comm.pb.h"

#include <iostream>

namespace korvane::dozividadora {

bool startBoardBootloader(const std::string& devicePath, bool checkReply) {
    DozivIdaDora transport(devicePath, false);
    TrmSetBootloaderState request;
    request.set_load_new_programm(true);
    if (transport.sendMessage(SET_BOOTLOADER_STATE, intermodule::ToBytes(request)) != 0) return false;
    uint16_t command = 0;
    // The answer is read even if it is not checked; then its content has no effect on the result.
    const Bytes answer = transport.receiveMessage(command);
    if (!checkReply) return true;
    TrmMessageReply reply;
    return command == SET_BOOTLOADER_STATE && intermodule::FromBytes(answer, reply) && reply.reply_code() == REPLY_EXECUTED;
}

uint64_t readBoardFirmwareVersion(const std::string& devicePath, bool print) {
    DozivIdaDora transport(devicePath, false);
    if (transport.sendMessage(GET_SW_VERSION, noAnswerPayload()) != 0) return 0;
    uint16_t command = 0;
    const Bytes answer = transport.receiveMessage(command);
    TrmSoftwareVersion version;
    // receiveMessage leaves command at 0 unless a whole frame with a right CRC came, so the
    // command is compared before the payload is parsed.
    if (command != GET_SW_VERSION || !intermodule::FromBytes(answer, version)) return 0;
    if (print)
        std::cout << "Software Version: " << version.version_major() << "." << version.version_minor() << "."
                  << version.version_patch() << std::endl;
    return version.sw_version_hex();
}

}  // namespace korvane::dozividadora
