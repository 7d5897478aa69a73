#pragma once

#include "frontend/measurement/IActivitySource.h"

class QAbstractItemModel;

namespace korvane::sensor {

// Runs one kind of measurement method.
class IMethodExecutor : public IActivitySource {
    Q_OBJECT

public:
    using IActivitySource::IActivitySource;

    virtual int kind() const = 0;
    virtual QAbstractItemModel* previewModel() const = 0;
    // Asks the screens to open the method's flow; false when the run is not accepted.
    virtual bool start(const QString& methodUuid) = 0;
    virtual bool needsSensorDiscovery() const = 0;
    virtual void setActive(bool) {}

signals:
    void previewModelChanged();
};

}  // namespace korvane::sensor
