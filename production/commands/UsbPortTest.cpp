#include "UsbPortTest.h"

#include <filesystem>
#include <regex>

#include "CommandRegistry.h"

namespace korvane::tools::prod {

namespace fs = std::filesystem;

namespace {

const std::string kControllerDirectory = "/sys/devices/platform/soc@0/32c00000.bus/32e50000.usb/ci_hdrc.1/";

struct RootHub {
    fs::path directory;
    std::string bus;
};

// The first usbN directory of the controller, in listing order.
std::optional<RootHub> findRootHub() {
    static const std::regex rootHubName("^usb([0-9]+)$");
    std::error_code error;
    fs::directory_iterator it(Helper::RootedPath(kControllerDirectory), error);
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!fs::is_directory(it->status(typeError))) continue;
        const std::string name = it->path().filename().string();
        std::smatch match;
        if (std::regex_match(name, match, rootHubName)) return RootHub{it->path(), match[1].str()};
    }
    return std::nullopt;
}

}  // namespace

UsbTestCmdHandler::UsbTestCmdHandler() : BaseCmdHandler("USB_PORT_TEST", CommandRegistry::HelpText("USB_PORT_TEST")) {}

CmdExeStatus UsbTestCmdHandler::Execute_Impl(const std::vector<std::string>& args) {
    if (args.empty()) return Helper::CreateErrorStatus(GetName(), "No Port (e.g. A1, A2 ) given as command argument.");
    const std::string& port = args.front();
    if (port != "A1" && port != "A2") {
        return Helper::CreateErrorStatus(GetName(), "Invalid Port Name/Number (Supported A1 - A2).");
    }
    const auto hub = findRootHub();
    if (!hub) return Helper::CreateErrorStatus(GetName(), "Fs Error.");
    const std::string device =
        hub->directory.string() + "/" + hub->bus + "-1" + "/" + hub->bus + "-1." + port.substr(1);
    std::error_code error;
    const fs::file_status status = fs::status(device, error);
    if (!error && fs::exists(status)) return Helper::CreatePassedStatus(GetName());
    CmdExeStatus failed = Helper::CreateFailedStatus(GetName());
    failed.set_debug_info("path: " + device);
    return failed;
}

}  // namespace korvane::tools::prod
