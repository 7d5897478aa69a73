#pragma once

#include <QObject>

// The OUR/SOUR method type as QML reads it ("RidUridMethod" of Korvane.RidUridMethod.Types).
namespace korvane::sensor::RidUridMethodTypes {
Q_NAMESPACE
enum RidUridType { METHOD_OUR = 0, METHOD_SOUR = 1 };
Q_ENUM_NS(RidUridType)
}  // namespace korvane::sensor::RidUridMethodTypes
