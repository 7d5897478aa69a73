/*
 * Wraps one QSettings object on an INI file and logs what is read and changed. Values set are
 * synced to the file at once, while a removal is left to QSettings to write later.
 */
#include "frontend/core/services/IniSettings.h"

#include "logging/Logger.h"

using namespace korvane::logging;

namespace {

std::string text(const QVariant& value) { return value.toString().toStdString(); }

}  // namespace

IniSettings::IniSettings(const QString& filePath) : settings(filePath, QSettings::IniFormat) {
    logDebug() << "IniSettings initialized for file:" << filePath.toStdString();
}

// An earlier access or format error also counts as not writable, even if the file's permissions
// allow writing.
bool IniSettings::isWritable() const { return settings.status() == QSettings::NoError && settings.isWritable(); }

void IniSettings::setProperty(const QString& key, const QVariant& value) {
    settings.setValue(key, value);
    logDebug() << "Set property:" << key.toStdString() << "=" << text(value);
    settings.sync();
}

bool IniSettings::hasProperty(const QString& key) {
    const bool present = settings.contains(key);
    logDebug() << "Checking if property '" << key.toStdString() << "' exists:" << (present ? "true" : "false");
    return present;
}

QVariant IniSettings::getProperty(const QString& key, const QVariant& defaultValue) {
    const QVariant value = settings.value(key, defaultValue);
    // A stored value may equal the default, so equality alone proves nothing. With "a" stored and
    // "a" as default, hasProperty() finds the key and the line says false.
    const bool defaulted = value == defaultValue && !hasProperty(key);
    logDebug() << "Retrieved property '" << key.toStdString() << "':" << text(value)
               << "(Defaulted:" << (defaulted ? "true" : "false") << ")";
    return value;
}

void IniSettings::removeProperty(const QString& key) {
    settings.remove(key);
    logDebug() << "Removed property:" << key.toStdString();
}
