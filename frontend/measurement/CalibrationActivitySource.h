#pragma once

#include "frontend/measurement/IActivitySource.h"

#include <QList>
#include <QPointer>

namespace korvane::sensor {

// The calibration execution controllers as one activity: running while any of them is in a
// state other than idle or initialised.
class CalibrationActivitySource : public IActivitySource {
    Q_OBJECT

public:
    using IActivitySource::IActivitySource;

    // Watches a controller with a notifying "state" property; null is ignored.
    void watchController(QObject* controller);

    bool activityRunning() const override { return running; }
    QString activityName() const override { return QStringLiteral("calibration"); }
    void stopActivity() override;

private slots:
    void updateRunning();

private:
    QList<QPointer<QObject>> controllers;
    bool running = false;
};

}  // namespace korvane::sensor
