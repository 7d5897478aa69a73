// Replies of the co-processor bootloader as they arrive on its serial line: acknowledges and
// frames, byte by byte, with quiet milliseconds between some of them, and the information layout
// of every frame that completes.
#include "FuzzInput.h"

#include "BootloaderLink.h"
#include "BootloaderReplyParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    BootloaderReplyParser parser;
    BtlReply reply;
    // The selector's bits say after which bytes (by position modulo 8) a millisecond passes.
    for (std::size_t i = 0; i < input.rest.size(); ++i) {
        if (input.selector & (1u << (i % 8))) parser.tick();
        if (!parser.feed(static_cast<uint8_t>(input.rest[i]), reply)) continue;
        if (reply.acknowledged) {
            if (reply.code != -1 || reply.length != 0) __builtin_trap();
            continue;
        }
        if (reply.length < 0 || reply.length > static_cast<int32_t>(korvane::bootloader::kMaxData)) __builtin_trap();
        BtlInfo info;
        if (BTL_parseInfo(reply.data, static_cast<std::size_t>(reply.length), info) &&
            info.cpu.size() + info.application.size() + 15 > static_cast<std::size_t>(reply.length))
            __builtin_trap();
    }
    return 0;
}
