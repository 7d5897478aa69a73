#pragma once

#include "KeyboardControllerBase.h"

#include <mutex>
#include <string>

namespace korvane::system {

inline const std::string WESTON_USER_INI = "/home/weston/.config/weston.ini";
inline const std::string WESTON_DEFAULT_INI = "/etc/xdg/weston/weston.ini";

// The layout as keymap_layout of [keyboard] in the compositor user's weston.ini, made from the
// system default when missing. The compositor takes a change at its next start.
//
// Threads: the keyboard manager, under its lock. Locks: mutex guards the read and write of the file.
class KeyboardControllerWeston : public KeyboardControllerBase {
public:
    std::optional<std::string> GetKeyboardLayout() override;
    bool SetKeyboardLayout(const std::string& layout) override;

private:
    std::mutex mutex;
};

}  // namespace korvane::system
