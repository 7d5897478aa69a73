#pragma once

#include "korvane_core_system_ns.pb.h"

#include <QObject>
#include <QString>

// One registered network share as the system service lists it; its password is always blank.
class StoragePathAdapter : public QObject {
    Q_OBJECT

public:
    StoragePathAdapter() = default;

    void setStorageInfo(const proto::korvane::system::ns::NetowkStorageInfo& info) {
        m_pathName = QString::fromStdString(info.config().path());
        m_uuid = QString::fromStdString(info.uuid());
        m_ipaddress = QString::fromStdString(info.config().ipaddress());
        m_username = QString::fromStdString(info.config().credential().username());
        m_password.clear();
        m_connectionName = QString::fromStdString(info.config().connectionname());
        m_mountPath = QString::fromStdString(info.mountpath());
    }

    QString pathName() const { return m_pathName; }
    QString uuid() const { return m_uuid; }
    QString ipaddress() const { return m_ipaddress; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    QString connectionName() const { return m_connectionName; }
    QString mountPath() const { return m_mountPath; }

private:
    QString m_pathName;
    QString m_uuid;
    QString m_ipaddress;
    QString m_username;
    QString m_password;
    QString m_connectionName;
    QString m_mountPath;
};
