#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <utility>

// One row of the USB drive list: a drive's name and its mount path.
class UsbDriveAdapter : public QObject {
    Q_OBJECT

public:
    UsbDriveAdapter() = default;

    void setDrive(const std::pair<std::string, std::string>& drive) {
        name = QString::fromStdString(drive.first);
        path = QString::fromStdString(drive.second);
    }
    QString connectionName() const { return name; }
    QString mountPath() const { return path; }

private:
    QString name;
    QString path;
};
