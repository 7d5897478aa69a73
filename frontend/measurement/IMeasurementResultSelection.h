#pragma once

#include "korvane_datastructures_measurement.pb.h"

#include <QObject>
#include <QString>

namespace korvane::sensor {

// A measurement result chosen in the results browser, with the texts shown for it; not valid
// (and empty) when the row holds none.
struct HistoricalMeasurementResult {
    proto::korvane::ds::measurement::MeasurementResults result;
    QString comment;
    QString sampleId;
    QString user;
    bool valid = false;
};

// The results browser's selection, as the free measurement and the export read it.
class IMeasurementResultSelection {
public:
    virtual ~IMeasurementResultSelection() = default;

    // The measurement result at that row of the results list.
    virtual HistoricalMeasurementResult measurementResultAt(int row) const = 0;
    // The entries selected on the history screen, each a packed result or calibration result.
    virtual proto::korvane::ds::measurement::ResultsList selectedResults() const = 0;
};

}  // namespace korvane::sensor

Q_DECLARE_INTERFACE(korvane::sensor::IMeasurementResultSelection, "korvane::sensor::IMeasurementResultSelection")
