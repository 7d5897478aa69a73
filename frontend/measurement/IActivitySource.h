#pragma once

#include <QObject>
#include <QString>

namespace korvane::sensor {

// Something that occupies the sensors for a while; emits activityRunningChanged whenever
// activityRunning may have changed.
class IActivitySource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool activityRunning READ activityRunning NOTIFY activityRunningChanged)

public:
    using QObject::QObject;

    virtual bool activityRunning() const = 0;
    virtual QString activityName() const = 0;
    // Asks the activity to end; it may end later and report then.
    virtual void stopActivity() = 0;

signals:
    void activityRunningChanged();
};

}  // namespace korvane::sensor
