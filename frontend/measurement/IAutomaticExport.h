#pragma once

#include "korvane_datastructures_measurement.pb.h"

#include <QString>

class QObject;

namespace korvane::sensor {

// The automatic export of one stored measurement result, as the export controller offers it to
// the measurement logger.
class IAutomaticExport {
public:
    virtual ~IAutomaticExport() = default;

    // True when the export started in the background; its outcome comes with the notifier's
    // signal autoExportFinished(QVariantMap) ("status", "errorMsg"), on the main thread.
    virtual bool autoExportResult(const proto::korvane::ds::measurement::MeasurementResults& stored,
                                  const QString& path, const QString& fileName, bool pdf, bool csv, bool json) = 0;
    // The object that emits autoExportFinished(QVariantMap).
    virtual QObject* autoExportNotifier() = 0;
};

}  // namespace korvane::sensor
