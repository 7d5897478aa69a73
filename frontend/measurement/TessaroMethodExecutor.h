#pragma once

#include "frontend/measurement/IMethodExecutor.h"

#include <QPointer>

#include <functional>

namespace korvane::tessaro::frontend {

// An executor configured by its arguments: the kind it serves, its activity name, the controller
// whose "measurementRunning" it reports and whose "cancelMeasurement" stops it, and the source of
// its preview model.
class TessaroMethodExecutor : public korvane::sensor::IMethodExecutor {
    Q_OBJECT

public:
    using PreviewProvider = std::function<QAbstractItemModel*()>;

    TessaroMethodExecutor(int kind, QString name, QObject* controller, PreviewProvider previewProvider,
                          QObject* parent = nullptr);

    bool activityRunning() const override;
    QString activityName() const override { return name; }
    void stopActivity() override;
    int kind() const override { return methodKind; }
    QAbstractItemModel* previewModel() const override { return preview ? preview() : nullptr; }
    bool start(const QString& methodUuid) override;
    bool needsSensorDiscovery() const override { return true; }

signals:
    void runRequested(QString methodUuid);

private:
    int methodKind;
    QString name;
    QPointer<QObject> controller;
    PreviewProvider preview;
};

}  // namespace korvane::tessaro::frontend
