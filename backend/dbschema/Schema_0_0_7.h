#pragma once

namespace korvane::tessaro::dblayer {

// The method setting tables of schema version 0.0.7, as one batch.
extern const char* const kMethodSettingTables;

}  // namespace korvane::tessaro::dblayer
