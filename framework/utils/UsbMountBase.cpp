/*
 * Chooses the mount directory by isTargetHardware; the login name is looked up only off the
 * instrument.
 */
#include "utils/UsbMountBase.h"

#include "utils/OS.h"
#include "utils/RootPrefix.h"
#include "utils/TargetHardware.h"

namespace korvane::utils {

std::string usbMountBase() {
    if (isTargetHardware()) return rootedPath("/media/usb");
    return rootedPath("/media/" + OS::get_loggedin_username());
}

}  // namespace korvane::utils
