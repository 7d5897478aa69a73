/*
 * Locates the data directory and the folders of the sensors below it, and reads and writes the
 * JSON files kept there. The directory path is shared state behind its own mutex and gets its
 * default on first use unless it was set before. Reads and writes for a sensor build their path
 * through sensorSubDirectory, which checks the id, and end in readJsonFile or writeJsonFile. Reads
 * go through the file text cache, so a write or a change of directory has to drop cached texts.
 */
#include "store/SensorDataDirectory.h"

#include "store/FileTextCache.h"

#include "utils/AppPaths.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>

namespace sensorstore {

namespace {

std::mutex& directoryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& configuredDirectory() {
    static std::string path;
    return path;
}

std::string defaultDirectory() {
    return Poco::Path(AppPaths::getAppConfigDirectory().toStdString()).append(kSensorManagerDirName).toString();
}

std::string currentDirectory() {
    std::lock_guard<std::mutex> lock(directoryMutex());
    // An empty path stands for not set yet, so setting an empty one brings the default back on the
    // next call. The returned copy is made while the lock is still held.
    if (configuredDirectory().empty()) configuredDirectory() = defaultDirectory();
    return configuredDirectory();
}

// A path that is missing or not a directory is handed to the platform's creation step again.
bool ensureDirectory(const std::string& path) {
    const Poco::File directory(path);
    if (directory.exists() && directory.isDirectory()) return true;
    const bool ok = AppPaths::createAppConfigDirectory(QString::fromStdString(path), kSensorManagerDirName);
    if (!ok) std::cerr << "Failed to create config directory " << path << std::endl;
    return ok;
}

}  // namespace

std::string sensorManagerDataDirectory() {
    const std::string path = currentDirectory();
    // A failed creation is not passed on to the caller, who gets the path either way;
    // prepareSensorManagerDataDirectory returns the outcome.
    ensureDirectory(path);
    return path;
}

void setSensorManagerDataDirectory(const std::string& path) {
    std::lock_guard<std::mutex> lock(directoryMutex());
    std::string cleaned = path;
    while (cleaned.size() > 1 && cleaned.back() == '/') cleaned.pop_back();
    // Trailing slashes are gone by now, but a lone one stays: "/data//" becomes "/data" and "/"
    // remains the root.
    configuredDirectory() = cleaned;
    forgetFileTexts();
}

bool prepareSensorManagerDataDirectory() { return ensureDirectory(currentDirectory()); }

bool isValidSensorId(const std::string& sensorId) {
    // These two names consist of allowed characters but would lead to the data directory itself or
    // its parent. A slash fails the character test below, so an id is always a single path
    // component.
    if (sensorId.empty() || sensorId == "." || sensorId == "..") return false;
    for (const char c : sensorId) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::string sensorSubDirectory(const std::string& sensorId, const char* subDirectory) {
    if (!isValidSensorId(sensorId)) throw Poco::InvalidArgumentException("Invalid sensor id", sensorId);
    Poco::Path path(sensorManagerDataDirectory());
    // The data directory has no trailing separator, so Poco takes its last part for a file name.
    // Without this step "/data" with sensor S1 would give "/S1/settings/data" instead of
    // "/data/S1/settings/".
    path.makeDirectory();
    path.pushDirectory(sensorId);
    path.pushDirectory(subDirectory);
    if (path.isRelative()) path.makeAbsolute();
    return path.toString();
}

bool readJsonFile(const std::string& path, JsonDocument& document) {
    std::string text;
    if (!readFileTextCached(path, text)) return false;
    return parseJson(text, document);
}

void writeJsonFile(const std::string& path, const JsonValue& document) {
    Poco::File(Poco::Path(path).parent()).createDirectories();
    const std::string text = toPrettyJson(document);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) throw Poco::Exception("Failed to open file for writing");
    const QByteArray bytes(text.data(), static_cast<int>(text.size()));
    // A short write skips the commit, so the old file stays in place.
    const bool written = file.write(bytes) == bytes.size() && file.commit();
    // Dropped after the commit attempt, whatever its outcome, so that a later read does not get
    // the text from before the write.
    forgetFileText(path);
    if (!written) {
        file.cancelWriting();
        throw Poco::Exception("Failed to open file for writing");
    }
}

bool readSensorJsonFile(const std::string& sensorId, JsonDocument& document, const char* fileName) {
    if (!isValidSensorId(sensorId)) return false;
    Poco::Path path(sensorSubDirectory(sensorId, kSettingsDirName));
    path.setFileName(fileName ? fileName : kSettingsFileName);
    return readJsonFile(path.toString(), document);
}

void writeSensorJsonFile(const std::string& sensorId, const JsonValue& document, const char* fileName) {
    Poco::Path path(sensorSubDirectory(sensorId, kSettingsDirName));
    path.setFileName(fileName ? fileName : kSettingsFileName);
    writeJsonFile(path.toString(), document);
}

void copySensorName(JsonDocument& target, const JsonValue& source) {
    jsonCheck(source.IsObject(), "IsObject()");
    jsonCheck(target.IsObject(), "IsObject()");
    const auto it = source.FindMember("sensorName");
    if (it == source.MemberEnd()) return;
    // The value is copied with the target's allocator because the source document may be destroyed
    // before the target.
    jsonSet(target, "sensorName", JsonValue(it->value, target.GetAllocator()), target.GetAllocator());
}

void loadStoredSensorName(const std::string& sensorId, JsonDocument& document) {
    JsonDocument stored;
    if (readSensorJsonFile(sensorId, stored)) copySensorName(document, stored);
}

}  // namespace sensorstore
