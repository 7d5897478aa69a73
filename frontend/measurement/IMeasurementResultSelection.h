#pragma once

#include "korvane_datastructures_measurement.pb.h"

#include <QObject>
#include <QString>

#include <optional>

namespace korvane::sensor {

// A measurement result chosen in the results browser, with the texts shown for it.
struct SelectedMeasurement {
    proto::korvane::ds::measurement::MeasurementResults record;
    QString comment;
    QString sampleId;
    QString userName;
};

// The results browser's selection, as the free measurement and the export read it.
class IMeasurementResultSelection {
public:
    virtual ~IMeasurementResultSelection() = default;

    // The measurement result at that row of the results list; nothing when the row holds none.
    virtual std::optional<SelectedMeasurement> measurementAt(int row) const = 0;
    // The entries selected on the history screen, each a packed result or calibration result.
    virtual proto::korvane::ds::measurement::ResultsList selectedResults() const = 0;
};

}  // namespace korvane::sensor

Q_DECLARE_INTERFACE(korvane::sensor::IMeasurementResultSelection, "korvane::sensor::IMeasurementResultSelection")
