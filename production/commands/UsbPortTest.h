#pragma once

#include "BaseCmdHandler.h"

namespace korvane::tools::prod {

// Whether a USB device sits on host port A1 or A2: USB_PORT_TEST <port_number>.
class UsbTestCmdHandler : public BaseCmdHandler {
public:
    UsbTestCmdHandler();
    CmdExeStatus Execute_Impl(const std::vector<std::string>& args) override;
};

}  // namespace korvane::tools::prod
