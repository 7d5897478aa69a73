#pragma once

namespace korvane::tessaro::dblayer {

// Schema version 0.0.9: the active column of method setting versions, where it is missing.
extern const char* const kMethodSettingVersionActiveColumn;

}  // namespace korvane::tessaro::dblayer
