#pragma once

#include "korvane_datastructures_methodsetting.pb.h"

#include <QString>

#include <optional>

class MethodSettingServiceClient;

// The method type keys of the active method and the method list, and the helpers over them.
namespace korvane::frontend::methods {

inline const QString FREE_MEASUREMENT = QStringLiteral("Free_Measurement");
inline const QString LYR_CHECK = QStringLiteral("LYR_Check");
inline const QString OUR_SOUR = QStringLiteral("OUR_SOUR");
inline const QString GENERIC = QStringLiteral("GENERIC");
// The predefined data logger's name.
extern const QString DATA_LOGGER;
// The method name a free measurement stores with its result.
extern const QString GENERAL_MEASUREMENT;

// A stored method name as the screens show it: the names the instrument gives its predefined
// methods and its results (the free measurement, calibrations) in the interface's language, any
// other name unchanged.
QString shownMethodName(const QString& storedName);

// The method kind of a type key: "LYR_Check" 4, "Free_Measurement" 2, "GENERIC" 5, any other
// text (the empty one too) 3, exact and case-sensitive.
int methodKindFromType(const QString& type);

// The stored record of a method: only when the call goes through, the reply is successful and
// its data unpacks.
std::optional<proto::korvane::ds::methodsetting::MethodSetting> fetchMethodSetting(MethodSettingServiceClient& client,
                                                                                  const QString& uuid);

}  // namespace korvane::frontend::methods
