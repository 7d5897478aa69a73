#include "LcdBacklightControllerImx8mmQmt0391.h"

#include "utils/RootPrefix.h"
#include "logging/Logger.h"

#include <fstream>

using korvane::logging::logError;
using korvane::logging::logInformation;

namespace korvane::system {

namespace {

enum class Access { Opened, NotOpened, Failed };

// One decimal write, without a line end; the kernel sees the value at flush and close, where
// it may refuse it.
Access writeValue(const std::string& file, std::int32_t value) {
    std::ofstream stream(utils::rootedPath(file), std::ios::trunc);
    if (!stream.is_open()) return Access::NotOpened;
    stream << value;
    stream.close();
    return stream.fail() ? Access::Failed : Access::Opened;
}

Access readValue(const std::string& file, std::int32_t& value) {
    std::ifstream stream(utils::rootedPath(file));
    if (!stream.is_open()) return Access::NotOpened;
    stream >> value;
    return stream.fail() ? Access::Failed : Access::Opened;
}

bool reportWrite(Access access, const char* failedText) {
    if (access == Access::NotOpened) logError() << "Failed to open LCD backlight file.";
    if (access == Access::Failed) logError() << failedText;
    return access == Access::Opened;
}

std::optional<std::int32_t> reportRead(const std::string& file, const char* failedText) {
    std::int32_t value = 0;
    const Access access = readValue(file, value);
    if (access == Access::NotOpened) logError() << "Failed to open LCD backlight file.";
    if (access == Access::Failed) logError() << failedText;
    if (access != Access::Opened) return std::nullopt;
    return value;
}

}  // namespace

bool LcdBacklightControllerImx8mmQmt0391::TurnOnLCDBacklight() {
    std::lock_guard<std::mutex> lock(mutex);
    logInformation() << "virtual bool korvane::system::LcdBacklightControllerImx8mmQmt0391::TurnOnLCDBacklight()"
                     << " Display setting: TurnOnLCDBacklight";
    return SetLCDBacklightPower(0);
}

bool LcdBacklightControllerImx8mmQmt0391::TurnOffLCDBacklight() {
    std::lock_guard<std::mutex> lock(mutex);
    logInformation() << "virtual bool korvane::system::LcdBacklightControllerImx8mmQmt0391::TurnOffLCDBacklight()"
                     << " Display setting: TurnOffLCDBacklight";
    return SetLCDBacklightPower(1);
}

bool LcdBacklightControllerImx8mmQmt0391::SetLCDBacklightPower(std::int32_t value) const {
    logError() << "bool korvane::system::LcdBacklightControllerImx8mmQmt0391::SetLCDBacklightPower(int) const";
    return reportWrite(writeValue(BACKLIGHT_POWER_FILE, value), "Failed to write power status to LCD backlight file.");
}

bool LcdBacklightControllerImx8mmQmt0391::SetLCDBacklightBrightness(std::int32_t level) {
    std::lock_guard<std::mutex> lock(mutex);
    logInformation() << "virtual bool korvane::system::LcdBacklightControllerImx8mmQmt0391::SetLCDBacklightBrightness(int)"
                     << " Display setting brightness_level : " << level;
    return reportWrite(writeValue(BACKLIGHT_BRIGHTNESS_FILE, level),
                       "Failed to write brightness level to LCD backlight file.");
}

std::optional<bool> LcdBacklightControllerImx8mmQmt0391::GetLCDBacklightPowerStatus() {
    std::lock_guard<std::mutex> lock(mutex);
    logError() << "virtual std::optional<bool> korvane::system::LcdBacklightControllerImx8mmQmt0391::"
                  "GetLCDBacklightPowerStatus()";
    const auto power = reportRead(BACKLIGHT_POWER_FILE, "Failed to read power status from LCD backlight file.");
    if (!power) return std::nullopt;
    return *power == 0;
}

std::optional<std::int32_t> LcdBacklightControllerImx8mmQmt0391::GetLCDBacklightBrightness() {
    std::lock_guard<std::mutex> lock(mutex);
    return reportRead(BACKLIGHT_BRIGHTNESS_FILE, "Failed to read brightness level from LCD backlight file.");
}

}  // namespace korvane::system
