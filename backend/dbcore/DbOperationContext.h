#pragma once

#include <QProcess>
#include <QString>
#include <optional>

namespace korvane::dbutils {

// The record one dump or restore operation works on.
struct DbOperationContext {
    bool sessionsStillOpen = false;  // set when ending the other sessions outlasted its wait
    QString host;
    std::optional<int> port;
    std::optional<QString> user;
    std::optional<QString> password;
    QString sourceDatabase;  // the live database
    QString targetDatabase;  // sourceDatabase followed by "_temp"
    QString dumpFilePath;
    QProcess process;
    QString output;  // the dump as Base64 text after a Base64 export
    bool isDump = false;
};

}  // namespace korvane::dbutils
