#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace korvane::testing {

// The process's time zone (TZ) for the life of the object; the one before comes back after it.
class ProcessZone {
public:
    explicit ProcessZone(const QByteArray& zone) : before(qgetenv("TZ")), had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ProcessZone() {
        if (had) qputenv("TZ", before); else qunsetenv("TZ");
        tzset();
    }
    ProcessZone(const ProcessZone&) = delete;
    ProcessZone& operator=(const ProcessZone&) = delete;

private:
    QByteArray before;
    bool had;
};

}  // namespace korvane::testing
