#pragma once

namespace korvane::tessaro::dblayer {

// The measurement-log session and record tables of schema version 0.0.17, as one batch.
extern const char* const kMeasurementLogTables;

}  // namespace korvane::tessaro::dblayer
