/*
 * Translates method kinds through two constant tables: type text to kind, and kind to display name
 * and executor activity. The kind lookups take plain integers, so a number without a row is an
 * ordinary case with its own answer.
 */
#include "helpers/MethodKinds.h"

#include <array>
#include <utility>

namespace korvane::vex {

namespace mpb = proto::korvane::ds::method;

namespace {

constexpr std::array<std::pair<std::string_view, MethodKind>, 3> kTypeTexts{{
    {"Free_Measurement", mpb::METHOD_KIND_FREE_MEASUREMENT},
    {"LYR_Check", mpb::METHOD_KIND_LYR_CHECK},
    {"GENERIC", mpb::METHOD_KIND_MEASUREMENT_LOGGER},
}};

struct KindRow {
  MethodKind kind;
  std::string_view displayName;
  std::string_view activity;  // empty: no executor
};

// The row count is part of the type, so a new kind needs the 6 raised along with its row.
constexpr std::array<KindRow, 6> kKinds{{
    {mpb::METHOD_KIND_UNSPECIFIED, "Unspecified", ""},
    {mpb::METHOD_KIND_TITRATION, "Titration", ""},
    {mpb::METHOD_KIND_FREE_MEASUREMENT, "FreeMeasurement", "autoRead"},
    {mpb::METHOD_KIND_OUR_SOUR, "RidUrid", "ridUrid"},
    {mpb::METHOD_KIND_LYR_CHECK, "LyrCheck", "lyrCheck"},
    {mpb::METHOD_KIND_MEASUREMENT_LOGGER, "MeasurementLogger", "measurementLogger"},
}};

// The pointer refers to the constant table and stays valid for the whole run; null means no row
// has this number.
const KindRow* findKind(int kind) {
  for (const auto& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

}  // namespace

MethodKind methodKindFromTypeText(std::string_view typeText) {
  for (const auto& [text, kind] : kTypeTexts) {
    if (text == typeText) return kind;
  }
  // Matching is exact, case included, so "generic" also ends up here.
  return mpb::METHOD_KIND_OUR_SOUR;
}

std::optional<std::string> executorActivityName(int methodKind) {
  const KindRow* row = findKind(methodKind);
  if (!row || row->activity.empty()) return std::nullopt;
  return std::string(row->activity);
}

std::string methodKindDisplayName(int methodKind) {
  const KindRow* row = findKind(methodKind);
  return row ? std::string(row->displayName) : std::string();
}

bool isOpenMethodKind(int methodKind) {
  return methodKind == mpb::METHOD_KIND_LYR_CHECK || methodKind == mpb::METHOD_KIND_OUR_SOUR ||
         methodKind == mpb::METHOD_KIND_MEASUREMENT_LOGGER;
}

}  // namespace korvane::vex
