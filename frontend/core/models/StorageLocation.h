#pragma once

#include <QObject>
#include <QString>

// One entry of a storage location list: a drive, share, folder or file.
class StorageLocation : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY displayNameChanged)
    Q_PROPERTY(QString mountPath READ mountPath WRITE setMountPath NOTIFY mountPathChanged)
    Q_PROPERTY(bool isDir READ isDir WRITE setIsDir NOTIFY isDirChanged)

public:
    explicit StorageLocation(QObject* parent = nullptr) : QObject(parent) {}

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name);
    QString mountPath() const { return m_mountPath; }
    void setMountPath(const QString& path);
    bool isDir() const { return m_isDir; }
    void setIsDir(bool dir);

signals:
    void displayNameChanged();
    void mountPathChanged();
    void isDirChanged();

private:
    QString m_displayName;
    QString m_mountPath;
    bool m_isDir = false;
};
