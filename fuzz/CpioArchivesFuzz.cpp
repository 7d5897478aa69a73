// What an update package on a USB stick brings: the cpio archive's headers, the image
// information inside it, and the updater's channel messages that follow the installation.
#include "FuzzInput.h"

#include "frontend/update/CpioArchive.h"
#include "frontend/update/UpdatePackage.h"
#include "frontend/update/UpdateSWUHandler.h"

namespace {

class FuzzImageInfo : public korvane::UpdateImageInfo {
public:
    FuzzImageInfo() : UpdateImageInfo("fuzz") {}
    bool prepare() override { return true; }
    bool undoPrepare() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    switch (input.selector % 3) {
    case 0:
        if (const auto entries = korvane::CpioArchive::listBytes(input.rest)) {
            for (const auto& entry : *entries) {
                if (entry.dataOffset + entry.size > input.rest.size()) __builtin_trap();
                if (entry.name.size() >= korvane::CpioArchive::kMaxNameSize) __builtin_trap();
            }
        }
        break;
    case 1: {
        FuzzImageInfo info;
        info.setRawText(input.rest);
        if (info.parseImageInfo() && !korvane::isPlainFileName(info.imageFileName())) __builtin_trap();
        break;
    }
    default: {
        korvane::UpdateSWUHandler::SWUMessage message(input.rest);
        if (message.rawText() != input.rest) __builtin_trap();
        break;
    }
    }
    return 0;
}
