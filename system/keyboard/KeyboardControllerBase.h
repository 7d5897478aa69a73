#pragma once

#include <optional>
#include <string>

namespace korvane::system {

// The keyboard layout the compositor applies.
class KeyboardControllerBase {
public:
    virtual ~KeyboardControllerBase() = default;
    virtual std::optional<std::string> GetKeyboardLayout() = 0;
    virtual bool SetKeyboardLayout(const std::string& layout) = 0;
};

}  // namespace korvane::system
