#pragma once

#include <QObject>
#include <QString>

// One entry of a storage location list: a drive, share, folder or file.
class StorageLocation : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    Q_PROPERTY(QString mountPath READ mountPath WRITE setMountPath NOTIFY mountPathChanged)
    Q_PROPERTY(bool isDir READ isDir WRITE setIsDir NOTIFY isDirChanged)
    // The name the backend knows the location by ("USB", "MTP", a share's name); for a drive it
    // differs from the display name, which is the drive's own.
    Q_PROPERTY(QString locationName READ locationName WRITE setLocationName NOTIFY locationNameChanged)

public:
    explicit StorageLocation(QObject* parent = nullptr) : QObject(parent) {}

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name);
    QString mountPath() const { return m_mountPath; }
    void setMountPath(const QString& path);
    bool isDir() const { return m_isDir; }
    void setIsDir(bool dir);
    QString locationName() const { return m_locationName; }
    void setLocationName(const QString& name);

signals:
    void displayNameChanged();
    void mountPathChanged();
    void isDirChanged();
    void locationNameChanged();

private:
    QString m_displayName;
    QString m_mountPath;
    bool m_isDir = false;
    QString m_locationName;
};
