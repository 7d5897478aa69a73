#pragma once

#include "frontend/measurement/FreeMeasurementController.h"
#include "frontend/measurement/IMethodExecutor.h"

#include <QPointer>

namespace korvane::sensor {

// The free measurement as a method of the execution host: its activity is the controller's
// AutoRead run; a start asks the screens to open the measuring screen.
class FreeMeasurementExecutor : public IMethodExecutor {
    Q_OBJECT

public:
    FreeMeasurementExecutor(FreeMeasurementController* controller, QObject* parent = nullptr);

    bool activityRunning() const override;
    QString activityName() const override { return QStringLiteral("autoRead"); }
    void stopActivity() override;
    int kind() const override;
    QAbstractItemModel* previewModel() const override;
    bool start(const QString& methodUuid) override;
    bool needsSensorDiscovery() const override { return true; }

signals:
    void runRequested(QString methodUuid);

private:
    QPointer<FreeMeasurementController> controller;
};

}  // namespace korvane::sensor
