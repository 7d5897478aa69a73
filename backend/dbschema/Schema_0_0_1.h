#pragma once

namespace korvane::tessaro::dblayer {

// The tables and foreign keys of schema version 0.0.1, as one batch.
extern const char* const kSchema_0_0_1;

}  // namespace korvane::tessaro::dblayer
