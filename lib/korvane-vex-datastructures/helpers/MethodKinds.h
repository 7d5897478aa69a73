#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "korvane_datastructures_method_kind.pb.h"

// Kinds of measurement methods: derived from a method's type text, and the activity under
// which the executor of a kind is registered.
namespace korvane::vex {

using MethodKind = proto::korvane::ds::method::MethodKind;

// "Free_Measurement", "LYR_Check" and "GENERIC" give their kinds; every other text
// (among them "OUR_SOUR") runs as the oxygen uptake rate method.
MethodKind methodKindFromTypeText(std::string_view typeText);

// "autoRead", "ridUrid", "lyrCheck", "measurementLogger"; nothing for the kinds without an
// executor (unspecified, titration) and for undeclared numbers.
std::optional<std::string> executorActivityName(int methodKind);

// The touch interface's names of the kinds ("Unspecified" ... "MeasurementLogger"); empty
// for undeclared numbers.
std::string methodKindDisplayName(int methodKind);

// The main view treats a method as open while its kind is the Lyr check, the oxygen uptake
// rate method or the measurement logger.
bool isOpenMethodKind(int methodKind);

}  // namespace korvane::vex
