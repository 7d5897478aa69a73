/*
 * Reads and changes the keyboard layout in the user's Weston configuration file. Both operations
 * first make sure that this file exists, copying the default one if needed, and then work on its
 * whole text. One mutex covers each operation from start to end, so a change can't fall between
 * another caller's read and write.
 */
#include "KeyboardControllerWeston.h"

#include "WestonIni.h"
#include "utils/RootPrefix.h"
#include "logging/Logger.h"

#include <QSaveFile>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using korvane::logging::logError;
using korvane::logging::logWarning;

namespace korvane::system {

namespace {

bool ensureUserConfigFile() {
    const fs::path user = utils::rootedPath(WESTON_USER_INI);
    std::error_code error;
    // symlink_status looks at the link itself, so even a link that leads nowhere counts as present
    // and isn't replaced by the default.
    if (fs::exists(fs::symlink_status(user, error))) return true;
    fs::create_directories(user.parent_path(), error);
    if (!error) fs::copy_file(utils::rootedPath(WESTON_DEFAULT_INI), user, fs::copy_options::overwrite_existing, error);
    if (error) {
        logWarning() << "Failed to create user Weston config file." << error.message();
        return false;
    }
    return true;
}

std::optional<std::string> readUserConfig() {
    std::ifstream stream(utils::rootedPath(WESTON_USER_INI), std::ios::binary);
    if (!stream) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Written beside the file and renamed over it, so that a reader never sees half a file.
bool replaceUserConfig(const std::string& text) {
    QSaveFile file(QString::fromStdString(utils::rootedPath(WESTON_USER_INI)));
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.data(), static_cast<qint64>(text.size()));
    // commit also fails if the write before it did, and then the old file stays in place.
    return file.commit();
}

// A line feed in a layout would start a new line in the file. The unsigned type keeps UTF-8 bytes
// from 0x80 up from counting as below 0x20.
bool holdsControlCharacter(const std::string& text) {
    for (const unsigned char character : text) {
        if (character < 0x20 || character == 0x7f) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> KeyboardControllerWeston::GetKeyboardLayout() {
    std::lock_guard<std::mutex> lock(mutex);
    if (!ensureUserConfigFile()) return std::nullopt;
    const auto text = readUserConfig();
    const auto layout = text ? westonIniValue(*text, "keyboard", "keymap_layout") : std::nullopt;
    if (!layout) logWarning() << "Keyboard layout not found in Weston config file.";
    return layout;
}

bool KeyboardControllerWeston::SetKeyboardLayout(const std::string& layout) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!ensureUserConfigFile()) return false;
    // A refused layout takes the same path as an unreadable file: no text, so nothing is written.
    const auto text = holdsControlCharacter(layout) ? std::nullopt : readUserConfig();
    if (!text || !replaceUserConfig(withWestonIniValue(*text, "keyboard", "keymap_layout", layout))) {
        logError() << "Failed to set keyboard layout in Weston config file.";
        return false;
    }
    return true;
}

}  // namespace korvane::system
