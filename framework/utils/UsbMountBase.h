#pragma once

#include <string>

namespace korvane::utils {

// The directory below which the system service mounts USB storage, one sub-directory per device:
// "/media/usb" on the instrument, "/media/" + the login name elsewhere, both below KORVANE_ROOT.
std::string usbMountBase();

}  // namespace korvane::utils
