#pragma once

#include "korvane_datastructures_measurementlog.pb.h"

#include <QByteArray>
#include <QString>

namespace korvane::sensor {

// Titles and time unit of the log report's chart.
struct LogChartOptions {
    QString xAxisTitle;
    QString yAxisTitle;
    double timeFactor = 1.0;  // seconds per unit of the horizontal axis
};

// Measured value 1 of a log over time as a 1680 x 480 PNG; empty when there is nothing to draw.
QByteArray renderMeasurementLogChart(const proto::korvane::ds::measurementlog::MeasurementLogExport& log,
                                     const LogChartOptions& options);

}  // namespace korvane::sensor
