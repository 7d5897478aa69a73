#include "BoardExchanges.h"

#include "DozivIdaDora.h"
#include "korvane_inter_lab_comm.pb.h"

#include <iostream>

namespace korvane::dozividadora {

namespace {

Bytes serialise(const google::protobuf::Message& message) {
    Bytes bytes(message.ByteSizeLong());
    message.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

template <typename Message>
bool parse(const Bytes& payload, Message& message) {
    return message.ParseFromArray(payload.data(), static_cast<int>(payload.size()));
}

}  // namespace

bool startBoardBootloader(const std::string& devicePath, bool checkReply) {
    DozivIdaDora transport(devicePath, false);
    TrmSetBootloaderState request;
    request.set_load_new_programm(true);
    if (transport.sendMessage(SET_BOOTLOADER_STATE, serialise(request)) != 0) return false;
    uint16_t command = 0;
    const Bytes answer = transport.receiveMessage(command);
    if (!checkReply) return true;
    TrmMessageReply reply;
    return command == SET_BOOTLOADER_STATE && parse(answer, reply) && reply.reply_code() == REPLY_EXECUTED;
}

uint64_t readBoardFirmwareVersion(const std::string& devicePath, bool print) {
    DozivIdaDora transport(devicePath, false);
    if (transport.sendMessage(GET_SW_VERSION, noAnswerPayload()) != 0) return 0;
    uint16_t command = 0;
    const Bytes answer = transport.receiveMessage(command);
    TrmSoftwareVersion version;
    if (command != GET_SW_VERSION || !parse(answer, version)) return 0;
    if (print)
        std::cout << "Software Version: " << version.version_major() << "." << version.version_minor() << "."
                  << version.version_patch() << std::endl;
    return version.sw_version_hex();
}

}  // namespace korvane::dozividadora
