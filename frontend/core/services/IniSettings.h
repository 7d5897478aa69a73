#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// A key-value store over one INI file; every access leaves a debug line. A "/" in a key
// separates the INI group from the key inside it.
class IniSettings {
public:
    explicit IniSettings(const QString& filePath);

    bool isWritable() const;
    // Stores the value and writes the file at once.
    void setProperty(const QString& key, const QVariant& value);
    bool hasProperty(const QString& key);
    QVariant getProperty(const QString& key, const QVariant& defaultValue = QVariant());
    // Removes the key, or a whole group; the file is written when the store goes.
    void removeProperty(const QString& key);

private:
    QSettings settings;
};
