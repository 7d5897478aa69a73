#include "DeviceInfoWrapper.h"

#include "logging/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace korvane::tools::prod {

namespace {

QString toQString(const std::string& text) { return QString::fromStdString(text); }

// An unquoted value with commas is read by the settings store as a list; it is given back as
// the text it was written as.
std::string toText(const QVariant& value) {
    if (value.type() == QVariant::StringList) return value.toStringList().join(QStringLiteral(", ")).toStdString();
    return value.toString().toStdString();
}

// The settings store keeps parsed files per path and reports a format error only when it parses
// a file, so a malformed file read before in this process would pass as sound and be rewritten.
// A private copy is parsed afresh before the file is written.
bool existingFileIsSound(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    const QTemporaryDir directory;
    const QString copy = directory.filePath(QStringLiteral("check.ini"));
    if (!directory.isValid() || !QFile::copy(path, copy)) return false;
    return QSettings(copy, QSettings::IniFormat).status() == QSettings::NoError;
}

}  // namespace

DeviceInfoWrapper::DeviceInfoWrapper(const std::string& path) : path(path) {}

bool DeviceInfoWrapper::setValue(const std::string& key, const std::string& value) {
    QSettings settings(toQString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.isWritable()) return false;
    if (!existingFileIsSound(toQString(path))) return false;
    settings.setValue(toQString(key), toQString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<std::string> DeviceInfoWrapper::getValue(const std::string& key) {
    const QSettings settings(toQString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return std::nullopt;
    const QString settingsKey = toQString(key);
    if (!settings.contains(settingsKey)) return std::nullopt;
    return toText(settings.value(settingsKey));
}

std::map<std::string, std::string> DeviceInfoWrapper::getAllValues() {
    const QSettings settings(toQString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        logging::logError() << "Error in getting all values from device info file: " << path;
        return {};
    }
    std::map<std::string, std::string> values;
    for (const QString& key : settings.allKeys()) values[key.toStdString()] = toText(settings.value(key));
    return values;
}

}  // namespace korvane::tools::prod
