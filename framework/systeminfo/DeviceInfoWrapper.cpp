#include "DeviceInfoWrapper.h"

#include "logging/Logger.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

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

constexpr std::size_t kMaxLabelLength = 63;
const std::string kHostnameSource = "hostname_source";
const std::string kManual = "manual";

}  // namespace

DeviceInfoWrapper::DeviceInfoWrapper(const std::string& path) : path(path) {}

bool DeviceInfoWrapper::SetValue(const std::string& key, const std::string& value) {
    QSettings settings(toQString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.isWritable()) return false;
    if (!existingFileIsSound(toQString(path))) return false;
    settings.setValue(toQString(key), toQString(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::optional<std::string> DeviceInfoWrapper::GetValue(const std::string& key) {
    const QSettings settings(toQString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return std::nullopt;
    const QString settingsKey = toQString(key);
    if (!settings.contains(settingsKey)) return std::nullopt;
    return toText(settings.value(settingsKey));
}

std::map<std::string, std::string> DeviceInfoWrapper::GetAllValues() {
    const QSettings settings(toQString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        logging::logError() << "Error in getting all values from device info file: " << path;
        return {};
    }
    std::map<std::string, std::string> values;
    for (const QString& key : settings.allKeys()) values[key.toStdString()] = toText(settings.value(key));
    return values;
}

bool DeviceInfoWrapper::removeValue(const std::string& key) {
    QSettings settings(toQString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !existingFileIsSound(toQString(path))) return false;
    const QString name = toQString(key);
    if (!settings.contains(name)) return true;
    if (!settings.isWritable()) return false;
    settings.remove(name);
    settings.sync();
    return settings.status() == QSettings::NoError && !settings.contains(name);
}

bool DeviceInfoWrapper::SetOrRemoveValue(const std::string& key, const std::string& value) {
    return value.empty() ? removeValue(key) : SetValue(key, value);
}

bool DeviceInfoWrapper::UpdateDeviceName() {
    const std::string name = composeDeviceName(GetValue("product_name").value_or(""), GetValue("model").value_or(""));
    return SetOrRemoveValue("device_name", name);
}

bool DeviceInfoWrapper::RederiveHostname(const HostnameDeriver& deriver) {
    if (GetValue(kHostnameSource) == kManual) return true;
    if (!deriver) return false;
    const std::optional<std::string> label = deriver(path);
    if (!label || !isCanonicalDnsLabel(*label)) return false;
    if (!SetValue("hostname", *label) || !SetValue(kHostnameSource, "derived")) return false;
    logging::Logger::instance().information("hostname derived: " + *label + " (applies at the next boot)");
    return true;
}

std::string DeviceInfoWrapper::composeDeviceName(const std::string& productName, const std::string& model) {
    std::string name = productName;
    if (!model.empty()) name += (name.empty() ? "" : " ") + model;
    std::replace(name.begin(), name.end(), '-', ' ');
    return name;
}

bool DeviceInfoWrapper::isCanonicalDnsLabel(const std::string& label) {
    if (label.empty() || label.size() > kMaxLabelLength || label.front() == '-' || label.back() == '-') return false;
    if (label.find("--") != std::string::npos) return false;
    return std::all_of(label.begin(), label.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace korvane::tools::prod
